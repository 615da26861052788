#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Puts `bytes` in the file at `path` in one step, or not at all: they go to a new file beside it, every
// write is checked and the file is flushed to disk, and only a file that holds exactly those bytes
// replaces the old one (through a symbolic link, its target). A full disk or a file-size limit leaves
// the old file as it was. On failure `error`, when given, says why.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
