/*
 * Fills the production factories by calling the catalogue installer, then the splash installer.
 */
#include "Services.h"

namespace brevalo {

void installCatalogueServices(Services& services);
void installSplashServices(Services& services);

void installDefaultServices(Services& services)
{
    installCatalogueServices(services);
    installSplashServices(services);
}

}  // namespace brevalo
