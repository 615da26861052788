#include "audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

namespace wm {

float AudioPlayer::clampedVolume(float volume)
{
    if (std::isnan(volume))
        return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioPlayer::reportFinish(bool successfully)
{
    // A copy: the handler may destroy this player and with it the stored handler.
    const FinishHandler handler = finishHandler_;
    if (handler)
        handler(successfully);
}

}  // namespace wm
