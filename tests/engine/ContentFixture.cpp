/*
 * Gives the engine tests a temporary bundle to read from, builders for question lines, and a way
 * to look at saved progress on disk. A ContentFolder has to exist before the code under test looks
 * up content, since its constructor sets the main bundle root.
 */
#include "ContentFixture.h"

#include <platform/Bundle.h>
#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>

#include <QDir>
#include <QFile>

ContentFolder::ContentFolder()
{
    // QFile does not create missing folders, so Resources must exist before the first write.
    QDir(dir_.path()).mkpath(QStringLiteral("Resources"));
    platform::Bundle::setMainRoot(dir_.path());
}

QString ContentFolder::resources() const
{
    return dir_.path() + QStringLiteral("/Resources");
}

void ContentFolder::write(const QString& fileName, const QByteArray& bytes) const
{
    QFile file(resources() + u'/' + fileName);
    // Writing a name again replaces the old content. A short write counts as a failure and ends
    // the whole test program, so no test runs on half a fixture.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(fileName));
}

void ContentFolder::writeLines(const QString& fileName, const QStringList& lines) const
{
    write(fileName, (lines.join(u'\n') + u'\n').toUtf8());
}

void ContentFolder::addPicture(const QString& name) const
{
    // The content is three letters and not image data, so the file serves for finding a picture by
    // name but not for decoding one.
    write(name + QStringLiteral(".png"), QByteArray("png"));
}

QString fields(const QStringList& parts)
{
    return parts.join(QStringLiteral("§"));
}

QString choiceLine(const QString& key, const QString& question, const QString& right)
{
    return fields({key, question, right, QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3")});
}

QString typedLine(const QString& key, const QString& question, const QString& expected, const QString& picture)
{
    return fields({key, question, picture, expected});
}

// The words take the third field, where a typed line has its picture. The caller puts "||" between
// them, which is what makes the line a sentence to build.
QString sentenceLine(const QString& key, const QString& question, const QString& words, const QString& expected)
{
    return fields({key, question, words, expected});
}

std::optional<float> storedBest(const QString& mode, qint64 numberClass)
{
    platform::Defaults file(platform::Defaults::standard().filePath());
    const auto archive = file.object(QStringLiteral("levels"));
    if (!archive)
        return std::nullopt;
    const auto levels = platform::KeyedArchive::decode(archive->toByteArray());
    if (!levels)
        return std::nullopt;
    // Classes count from 1 and the list from 0, so class 1 is entry 0. An unknown mode or a class
    // outside the list gives 0 and not nullopt, which is kept for a file without readable
    // progress.
    return levels->toMap()[mode].toList().value(int(numberClass) - 1).toFloat();
}
