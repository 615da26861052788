#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Puts `bytes` in the file at `path` in one step, or not at all: they go to a new file beside it, every
// write is checked and the file is flushed to disk, and only a file that holds exactly those bytes
// replaces the old one (through a symbolic link, its target). A full disk or a file-size limit leaves
// the old file as it was. On failure `error`, when given, says why. `beforeReplace`, when given, runs once
// the new file is complete and on disk, right before it takes the old one's place; when it returns false
// (its reason in the string it is handed), the old file stays and the new one goes.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         const std::function<bool(QString* reason)>& beforeReplace = {});

}  // namespace platform
