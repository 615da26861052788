/*
 * Gives the audio tests a resource folder to find sounds in, a redirect of standard output into a
 * file, and readers for stored settings. The folder and the redirect each last as long as their
 * object, and their temporary directory is deleted with it. The settings readers return nothing
 * for a key without a value, so a test can tell "not stored" from 0 or false.
 */
#include "AudioTestSupport.h"

#include <platform/Bundle.h>
#include <platform/Defaults.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace audiotest {

TempBundle::TempBundle(const QStringList& files)
{
    QDir(dir_.path()).mkpath(QStringLiteral("Resources"));
    for (const QString& file : files)
        add(file);
    platform::Bundle::setMainRoot(dir_.path());
}

void TempBundle::add(const QString& fileName, const QByteArray& content)
{
    QFile file(dir_.path() + QStringLiteral("/Resources/") + fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

StdoutCapture::StdoutCapture() : path_(dir_.path() + QStringLiteral("/stdout"))
{
    // Sends text buffered earlier to the old target; otherwise it would land in the capture.
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int fd = ::open(path_.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
}

StdoutCapture::~StdoutCapture()
{
    // Must come before descriptor 1 is restored, or captured text still in the buffer would reach
    // the real output.
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
}

QByteArray StdoutCapture::text()
{
    // Without the flush, text still held by stdio would be absent from the file.
    std::fflush(stdout);
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<double> storedNumber(const QString& key)
{
    const auto value = platform::Defaults::standard().object(key);
    if (!value)
        return std::nullopt;
    return platform::Defaults::toDouble(value);
}

std::optional<bool> storedFlag(const QString& key)
{
    const auto value = platform::Defaults::standard().object(key);
    if (!value)
        return std::nullopt;
    return platform::Defaults::toBool(value);
}

}  // namespace audiotest
