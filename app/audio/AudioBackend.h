#pragma once

#include "audio/AudioPlayer.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace wm {

// What a player is for: a short effect or the looping music. A backend may play the two differently.
enum class AudioUse { effect, music };

// Opens players. The program uses the Qt backend; tests install a fake one.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A player on the file, or null with a reason in `error` when the file cannot be played. The file
    // is opened and checked before this returns.
    [[nodiscard]] virtual std::unique_ptr<AudioPlayer> openFile(const QString& path, AudioUse use, QString* error) = 0;
    // A player on sound data held in memory; `fileTypeHint` is an extension such as "wav". The player
    // reports no file path.
    [[nodiscard]] std::unique_ptr<AudioPlayer> openData(const QByteArray& data, const QString& fileTypeHint,
                                                        AudioUse use, QString* error);

    // The backend in use: the Qt one unless another was installed.
    static AudioBackend& current();
    // Installs a backend for the rest of the process (tests); null goes back to the Qt backend.
    static void setCurrent(std::shared_ptr<AudioBackend> backend);
};

}  // namespace wm
