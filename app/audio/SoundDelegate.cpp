#include "audio/SoundDelegate.h"

#include "audio/Console.h"
#include "audio/EPlayer.h"
#include "audio/SoundManager.h"

#include <platform/NotificationCenter.h>

namespace wm {

SoundDelegate* SoundDelegate::_instantiate = nullptr;

QString SoundDelegate::playerDidFinishPlay()
{
    return QStringLiteral("SoundSystem.SoundDelegate.PlayerDidFinishPlay");
}

void SoundDelegate::audioPlayerDidFinishPlaying(AudioPlayer* player, bool /*successfully*/)
{
    auto* finished = dynamic_cast<EPlayer*>(player);
    if (!finished)
        return;
    const QString id = finished->ID();
    auto& players = SoundManager::_currentPlayers();
    for (auto it = players.begin(); it != players.end(); ++it) {
        if (!*it || (*it)->ID() != id)
            continue;
        consoleLine(id);
        const std::shared_ptr<QObject> observer = finished->observer();
        // Out of the registry before anyone hears of the end: an observer may play again under the ID.
        // The entry is held here until the report is over, since it may be the reporting player itself.
        const std::unique_ptr<EPlayer> removed = std::move(*it);
        players.erase(it);
        SoundManager::_isPlaing() = false;
        if (observer) {
            auto& center = platform::NotificationCenter::defaultCenter();
            const QString name = SoundManager::finishNotificationName(id);
            center.post(name);
            center.removeObserver(observer.get(), name);
        }
        return;
    }
}

}  // namespace wm
