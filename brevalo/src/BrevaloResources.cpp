/*
 * Registers the compiled-in resources once; Q_INIT_RESOURCE must be used outside any namespace,
 * hence the global function.
 */
#include "BrevaloResources.h"

#include <QtGlobal>

#include <mutex>

static void initBrevaloResources()
{
    Q_INIT_RESOURCE(brevalo);
}

namespace brevalo {

void ensureResources()
{
    static std::once_flag once;
    std::call_once(once, initBrevaloResources);
}

}  // namespace brevalo
