#pragma once

namespace platform {

// A text cursor blinks while the learner works and holds still once nobody has pressed a key or a mouse
// button for `idleMs`: a window left open costs nothing, not even for a blinking cursor. The next key or
// button press brings the blinking back. Call once, after the application object exists.
void restCursorBlinkWhenIdle(int idleMs = 10000);

}  // namespace platform
