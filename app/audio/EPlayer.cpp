/*
 * Opens effect players on the current backend and turns the end of a sound into a delegate call.
 * The report travels from the inner player through ForwardingPlayer to the handler set in the
 * constructor here.
 */
#include "audio/EPlayer.h"

#include "audio/AudioBackend.h"
#include "audio/SoundDelegate.h"

namespace wm {

EPlayer::EPlayer() : EPlayer(nullptr) {}

EPlayer::EPlayer(std::unique_ptr<AudioPlayer> inner) : ForwardingPlayer(std::move(inner))
{
    // The delegate is held in a QPointer, so one destroyed before the sound ends reads as null and
    // is skipped.
    setFinishHandler([this](bool successfully) {
        if (delegate_)
            delegate_->audioPlayerDidFinishPlaying(this, successfully);
    });
}

// Deaf before the inner player is stopped: a stop must not reach the delegate as an end.
EPlayer::~EPlayer()
{
    setFinishHandler({});
}

std::unique_ptr<EPlayer> EPlayer::fromFile(const QString& path, QString* error)
{
    auto inner = AudioBackend::current().openFile(path, AudioUse::effect, error);
    if (!inner)
        return nullptr;
    // std::make_unique cannot reach the private constructor.
    return std::unique_ptr<EPlayer>(new EPlayer(std::move(inner)));
}

std::unique_ptr<EPlayer> EPlayer::fromData(const QByteArray& data, const QString& fileTypeHint, QString* error)
{
    auto inner = AudioBackend::current().openData(data, fileTypeHint, AudioUse::effect, error);
    if (!inner)
        return nullptr;
    return std::unique_ptr<EPlayer>(new EPlayer(std::move(inner)));
}

}  // namespace wm
