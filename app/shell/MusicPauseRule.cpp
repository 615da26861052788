/*
 * Remembers whether music was playing at a pause, so that resuming doesn't start music the learner
 * had turned off.
 */
#include "shell/MusicPauseRule.h"

#include "audio/MusicSystem.h"
#include "shell/ShellServices.h"

#include <platform/UserDefaults.h>

namespace wm {

MusicPauseRule::MusicPauseRule() : musicState_(platform::UserDefaults::GetBool(QStringLiteral("E_music_state"), true))
{
}

void MusicPauseRule::musicOn()
{
    if (ShellServices::current().isShowSplashScreen())
        return;
    if (musicState_)
        MusicSystem::Play();
    flActive = true;
}

void MusicPauseRule::musicOff()
{
    // A second pause in a row must not record: the music is already paused, and the record would
    // turn false.
    if (flActive)
        musicState_ = MusicSystem::inPlay();
    MusicSystem::Pause();
    flActive = false;
}

}  // namespace wm
