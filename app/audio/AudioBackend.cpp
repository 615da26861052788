/*
 * Holds the process-wide backend and lets it play sound kept in memory by way of a temporary file.
 * openData() writes the bytes out, has the backend's own openFile() open them by name, and wraps
 * the resulting player together with the file.
 */
#include "audio/AudioBackend.h"

#include "audio/ForwardingPlayer.h"
#include "audio/QtAudioBackend.h"

#include <QDir>
#include <QTemporaryFile>

namespace wm {

namespace {

std::shared_ptr<AudioBackend>& installed()
{
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}

// A player on a private copy of in-memory data; the copy goes with the player.
class DataPlayer : public ForwardingPlayer {
public:
    DataPlayer(std::unique_ptr<QTemporaryFile> file, std::unique_ptr<AudioPlayer> inner)
        : ForwardingPlayer(std::move(inner)), file_(std::move(file))
    {
    }

    [[nodiscard]] QString filePath() const override { return {}; }

private:
    std::unique_ptr<QTemporaryFile> file_;
};

}  // namespace

std::unique_ptr<AudioPlayer> AudioBackend::openData(const QByteArray& data, const QString& fileTypeHint, AudioUse use,
                                                    QString* error)
{
    QString suffix = fileTypeHint;
    // Both ".wav" and "wav" end up as "wav"; the dot is put back when the file name is built.
    if (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    // A slash would make the suffix part of a directory path, so such a hint is dropped
    // altogether.
    if (suffix.contains(u'/'))
        suffix.clear();
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/wordmere-sound-XXXXXX") +
                                                 (suffix.isEmpty() ? QString() : u'.' + suffix));
    // The flush matters: openFile() reads the file by name, so bytes still in this object's buffer
    // would be missing.
    if (!file->open() || file->write(data) != data.size() || !file->flush()) {
        if (error)
            *error = QStringLiteral("cannot keep the sound data");
        return nullptr;
    }
    auto inner = openFile(file->fileName(), use, error);
    if (!inner)
        return nullptr;
    return std::make_unique<DataPlayer>(std::move(file), std::move(inner));
}

AudioBackend& AudioBackend::current()
{
    auto& backend = installed();
    // Checked on each call, so after setCurrent(nullptr) the next use makes a new Qt backend.
    if (!backend)
        backend = std::make_shared<QtAudioBackend>();
    return *backend;
}

void AudioBackend::setCurrent(std::shared_ptr<AudioBackend> backend)
{
    installed() = std::move(backend);
}

}  // namespace wm
