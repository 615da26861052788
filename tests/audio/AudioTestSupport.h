#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace audiotest {

// A bundle of its own in a temporary folder, made the main bundle. `files` are resource file names
// such as "tap.wav"; each gets a few bytes (the fake backend does not read them).
class TempBundle {
public:
    explicit TempBundle(const QStringList& files = {});
    void add(const QString& fileName, const QByteArray& content = "sound");
    [[nodiscard]] QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Collects what is written to standard output (the real file descriptor) while it lives.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written so far.
    [[nodiscard]] QByteArray text();

private:
    int saved_ = -1;
    QTemporaryDir dir_;
    QString path_;
};

// The value stored in the standard settings under the key, read as a double, or nothing.
[[nodiscard]] std::optional<double> storedNumber(const QString& key);
[[nodiscard]] std::optional<bool> storedFlag(const QString& key);

}  // namespace audiotest
