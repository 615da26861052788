#include "Gallery.h"

std::vector<GalleryShot> secondControlShots()
{
    return {};
}
