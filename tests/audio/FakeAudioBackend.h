#pragma once

#include <audio/AudioBackend.h>

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace wm {

// What happened to one player of the fake backend. It outlives the player, so that a test can look at
// a player that was released, and can make a released player report a late end.
struct FakePlayerState {
    QString path;
    AudioUse use = AudioUse::effect;
    bool startsPlaying = true;      // taken from the backend when the player opens
    bool reportsEndOnStop = false;  // as Qt's own players do; taken from the backend
    bool alive = true;
    bool playing = false;
    float volume = 1.0f;
    int loops = 0;
    int prepareCalls = 0;
    int playCalls = 0;
    int pauseCalls = 0;
    int stopCalls = 0;
    std::vector<float> volumes;  // every volume set, in order

    // Reports that the sound played to its end, as the real backend would: to whoever still listens.
    void finish(bool successfully = true);

    std::function<void(bool)> listener;  // set while a connected player is alive
};

// Records every player it opens. Opening fails for file names in `unreadable`; `startsPlaying` false
// acts as a machine without an audio output device.
class FakeAudioBackend : public AudioBackend {
public:
    [[nodiscard]] std::unique_ptr<AudioPlayer> openFile(const QString& path, AudioUse use, QString* error) override;

    // A fresh fake, installed as the backend in use.
    static std::shared_ptr<FakeAudioBackend> install();

    [[nodiscard]] std::shared_ptr<FakePlayerState> last() const { return opened.empty() ? nullptr : opened.back(); }

    bool startsPlaying = true;
    bool reportsEndOnStop = false;
    QSet<QString> unreadable;
    std::vector<std::shared_ptr<FakePlayerState>> opened;
};

}  // namespace wm
