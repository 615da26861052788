#pragma once

namespace brevalo {

// Makes sure the library's compiled-in resources are registered (also when its objects are linked
// into a program directly rather than loaded as the shared library).
void ensureResources();

}  // namespace brevalo
