#pragma once

namespace wm {

// Pausing and resuming the music with a window or the application, for one owner. Only the first pause
// since launch or since the last resumption records whether the music was playing; a resumption plays
// the music only when that record says it played, and does nothing at all while a splash screen is on.
class MusicPauseRule {
public:
    // The record starts from the stored "E_music_state", true when nothing is stored.
    MusicPauseRule();

    void musicOn();
    void musicOff();

    // Whether the owner is in its active, music-resumable state.
    bool flActive = true;

    [[nodiscard]] bool musicState() const { return musicState_; }

private:
    bool musicState_;
};

}  // namespace wm
