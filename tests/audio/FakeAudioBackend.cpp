/*
 * Stands in for the audio engine with players that make no sound and write each call into a shared
 * record. openFile creates the record, copies the backend's switches into it, keeps one reference
 * in `opened` and gives another to the player, so the record can still be read once the player is
 * gone. A test ends a sound with finish(), which goes through `listener` to the player and on to
 * reportFinish.
 */
#include "FakeAudioBackend.h"

#include <QFileInfo>

namespace wm {

namespace {

class FakePlayer final : public AudioPlayer {
public:
    explicit FakePlayer(std::shared_ptr<FakePlayerState> state) : state_(std::move(state))
    {
        // The lambda holds a bare `this`, so the destructor has to clear it; a later finish() then
        // finds no listener and does nothing.
        state_->listener = [this](bool successfully) {
            state_->playing = false;
            reportFinish(successfully);
        };
    }

    ~FakePlayer() override
    {
        state_->listener = nullptr;
        state_->playing = false;
        state_->alive = false;
    }

    [[nodiscard]] QString filePath() const override { return state_->path; }
    [[nodiscard]] float volume() const override { return state_->volume; }
    void setNumberOfLoops(int loops) override { state_->loops = loops; }
    [[nodiscard]] int numberOfLoops() const override { return state_->loops; }

    bool prepareToPlay() override
    {
        ++state_->prepareCalls;
        return true;
    }

    bool play() override
    {
        ++state_->playCalls;
        // With `startsPlaying` false the call is counted all the same, but play() returns false.
        state_->playing = state_->startsPlaying;
        return state_->playing;
    }

    void pause() override
    {
        ++state_->pauseCalls;
        state_->playing = false;
    }

    void stop() override
    {
        ++state_->stopCalls;
        // Read before the flag is cleared, so that stopping an idle player reports no end.
        const bool wasPlaying = state_->playing;
        state_->playing = false;
        if (wasPlaying && state_->reportsEndOnStop)
            state_->finish();  // the last use of `this`
    }

    [[nodiscard]] bool isPlaying() const override { return state_->playing; }
    [[nodiscard]] double currentTime() const override { return 0.0; }

protected:
    void applyVolume(float volume) override
    {
        state_->volume = volume;
        state_->volumes.push_back(volume);
    }

private:
    std::shared_ptr<FakePlayerState> state_;
};

}  // namespace

void FakePlayerState::finish(bool successfully)
{
    // A copy: the report may release the player, which clears `listener`.
    const auto report = listener;
    if (report)
        report(successfully);
}

std::unique_ptr<AudioPlayer> FakeAudioBackend::openFile(const QString& path, AudioUse use, QString* error)
{
    // Checked before a record exists: a failed open adds nothing to `opened`, and last() keeps its
    // earlier answer.
    if (!QFileInfo(path).isFile() || unreadable.contains(QFileInfo(path).fileName())) {
        if (error)
            *error = QStringLiteral("unreadable");
        return nullptr;
    }
    auto state = std::make_shared<FakePlayerState>();
    state->path = path;
    state->use = use;
    // Copied at opening, so changing the backend's switch later affects only players opened after
    // that.
    state->startsPlaying = startsPlaying;
    state->reportsEndOnStop = reportsEndOnStop;
    opened.push_back(state);
    return std::make_unique<FakePlayer>(state);
}

std::shared_ptr<FakeAudioBackend> FakeAudioBackend::install()
{
    auto backend = std::make_shared<FakeAudioBackend>();
    AudioBackend::setCurrent(backend);
    return backend;
}

}  // namespace wm
