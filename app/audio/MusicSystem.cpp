#include "audio/MusicSystem.h"

#include "audio/AudioBackend.h"

#include <platform/Bundle.h>
#include <platform/UserDefaults.h>

using platform::UserDefaults;

namespace {

const QString borderKey = QStringLiteral("E_music_volumeBorder");
const QString volumeKey = QStringLiteral("E_music_currentVolume");
const QString mutedKey = QStringLiteral("E_music_isMuted");

}  // namespace

MusicSystem::MusicSystem(const QString& musicName)
{
    const auto& bundle = platform::Bundle::main();
    const bool hasWav = !bundle.pathForResource(musicName, QStringLiteral("wav")).isEmpty();
    const bool hasM4a = !bundle.pathForResource(musicName, QStringLiteral("m4a")).isEmpty();
    if (!hasWav && !hasM4a)
        return;
    const QString path = bundle.pathForResource(musicName, hasWav ? QStringLiteral(".wav") : QStringLiteral(".m4a"));
    if (path.isEmpty())
        return;
    QString error;
    auto player = AudioBackend::current().openFile(path, AudioUse::music, &error);
    if (!player)
        return;
    musicPlayer = std::move(player);
    musicPlayer->setNumberOfLoops(-1);
    musicPlayer->setVolume(_isMuted() ? 0.0f : _currentVolume());
    (void)musicPlayer->prepareToPlay();
}

MusicSystem::~MusicSystem() = default;

// Never torn down by a static destructor: the player must not outlive the application object.
std::unique_ptr<MusicSystem>& MusicSystem::instance()
{
    static auto* holder = new std::unique_ptr<MusicSystem>;
    return *holder;
}

MusicSystem& MusicSystem::shared(const QString& musicName)
{
    auto& current = instance();
    if (!current)
        current.reset(new MusicSystem(musicName));
    return *current;
}

float& MusicSystem::_borderVolume()
{
    static float value = UserDefaults::GetFloat(borderKey, 1.0f);
    return value;
}

float& MusicSystem::_currentVolume()
{
    static float value = UserDefaults::GetFloat(volumeKey, _borderVolume());
    return value;
}

bool& MusicSystem::_isMuted()
{
    static bool value = UserDefaults::GetBool(mutedKey, false);
    return value;
}

void MusicSystem::Play()
{
    Play(QStringLiteral("main"));
}

void MusicSystem::Play(const QString& musicName)
{
    if (auto& player = shared(musicName).musicPlayer)
        (void)player->play();
}

void MusicSystem::Pause()
{
    if (auto& player = shared().musicPlayer)
        player->pause();
}

void MusicSystem::Stop()
{
    if (auto& player = shared().musicPlayer)
        player->stop();
}

void MusicSystem::Mute(bool on)
{
    MusicSystem& music = shared();
    _isMuted() = on;
    UserDefaults::SetBool(on, mutedKey);
    if (!music.musicPlayer)
        return;
    if (on)
        music.musicPlayer->setVolume(0.0f);
    else
        music.musicPlayer->setVolume(_currentVolume() == 0.0f ? _borderVolume() : _currentVolume());
}

void MusicSystem::SetVolume(float volume)
{
    if (!(volume >= 0.0f && volume <= _borderVolume()))
        return;
    _isMuted() = !(volume > 0.0f);
    UserDefaults::SetBool(_isMuted(), mutedKey);
    _currentVolume() = volume;
    UserDefaults::SetFloat(volume, volumeKey);
    if (auto& player = shared().musicPlayer)
        player->setVolume(volume);
}

void MusicSystem::SetBorderVolume(float volume)
{
    if (!(volume >= 0.0f && volume <= 1.0f))
        return;
    _borderVolume() = volume;
    UserDefaults::SetFloat(volume, borderKey);
}

void MusicSystem::SetDefaultVolume(float volume)
{
    if (!UserDefaults::KeyExist(volumeKey))
        SetVolume(volume);
}

void MusicSystem::SetParams(float borderVolume, float defaultVolume)
{
    SetBorderVolume(borderVolume);
    SetDefaultVolume(borderVolume / 100.0f * defaultVolume);
}

void MusicSystem::release()
{
    auto& current = instance();
    if (!current || !current->musicPlayer)
        return;
    current->musicPlayer.reset();
    current.reset();
}

bool MusicSystem::inPlay()
{
    const auto& player = shared().musicPlayer;
    return player && player->isPlaying();
}

bool MusicSystem::isMuted()
{
    return shared().musicPlayer ? _isMuted() : false;
}

bool MusicSystem::ready()
{
    const auto& current = instance();
    return current && current->musicPlayer;
}

float MusicSystem::currentTime()
{
    const auto& player = shared().musicPlayer;
    return player ? float(player->currentTime()) : 0.0f;
}

float MusicSystem::currentVolume()
{
    const auto& player = shared().musicPlayer;
    return player ? player->volume() : 0.0f;
}

float MusicSystem::borderVolume()
{
    shared();
    return _borderVolume();
}

std::optional<QString> MusicSystem::fileName()
{
    const auto& current = instance();
    if (!current || !current->musicPlayer || current->musicPlayer->filePath().isEmpty())
        return std::nullopt;
    return current->musicPlayer->filePath().split(u'/').last();
}
