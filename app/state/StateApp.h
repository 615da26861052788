#pragma once

namespace wm {

// The screen the application is in.
enum class StateApp { firstScene, firstTest, menu, menuClass, test, final };

}  // namespace wm
