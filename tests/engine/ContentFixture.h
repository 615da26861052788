#pragma once

#include "engine/RandomSource.h"
#include "engine/UsageMessageSink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

using namespace wm;

// A bundle of its own for one test: a temporary folder with a Resources folder, made the main bundle.
class ContentFolder {
public:
    ContentFolder();
    [[nodiscard]] QString resources() const;
    void write(const QString& fileName, const QByteArray& bytes) const;
    // The lines joined by line feeds, with a final line feed.
    void writeLines(const QString& fileName, const QStringList& lines) const;
    // An empty picture file "<name>.png".
    void addPicture(const QString& name) const;

private:
    QTemporaryDir dir_;
};

class RecordingReporter : public UsageMessageSink {
public:
    void sent(const QString& message) override { messages.append(message); }
    QStringList messages;
};

// Answers its values in turn, over and over.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(QList<quint32> values) : values_(std::move(values)) {}
    quint32 next() override { return values_[int(count_++ % quint64(values_.size()))]; }

private:
    QList<quint32> values_;
    quint64 count_ = 0;
};

// A source whose every draw keeps the list as it is (the multiply-and-shift maps it to the last index).
inline ScriptedRandom identityRandom()
{
    return ScriptedRandom({0xFFFFFFFFu});
}

// Lines of each kind, with "§" between the fields.
QString fields(const QStringList& parts);
QString choiceLine(const QString& key, const QString& question, const QString& right = QStringLiteral("right"));
QString typedLine(const QString& key, const QString& question, const QString& expected,
                  const QString& picture = QStringLiteral("cat"));
QString sentenceLine(const QString& key, const QString& question, const QString& words, const QString& expected);

// The best result of class `numberClass` of `mode` as the defaults file on disk holds it, read by a store of
// its own; none when the file holds no progress.
std::optional<float> storedBest(const QString& mode, qint64 numberClass);
