#pragma once

#include <QObject>
#include <QString>

namespace wm {

class AudioPlayer;

// Hears the end of every effect player and takes the player out of the registry.
class SoundDelegate : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString playerDidFinishPlay READ playerDidFinishPlay CONSTANT)

public:
    // The one shared delegate, made with the first sound and kept for the rest of the process.
    static SoundDelegate* _instantiate;

    // The finish notification of an ID is this name followed directly by the ID.
    [[nodiscard]] static QString playerDidFinishPlay();

    void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully);
};

}  // namespace wm
