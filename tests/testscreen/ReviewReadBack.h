#pragma once

#include "engine/AnswerReview.h"

#include <QColor>
#include <QList>
#include <QString>

#include <ostream>

class QTextDocument;

// One run of characters of equal look in a review view, read back from its document.
struct StyledRun {
    QString text;
    QColor color;
    int pixelSize = 0;
    QString family;
    bool italic = false;
    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};
void PrintTo(const StyledRun& run, std::ostream* out);

// A document's characters, each with its format, line feeds standing for the block separators (which take
// the format their block started with), joined into runs of equal look.
QList<StyledRun> readBack(const QTextDocument& document);
// The runs that `segments` should give in the review font `family`.
QList<StyledRun> expectedRuns(const QList<wm::ReviewSegment>& segments, const QString& family);
// True when every block of the document is justified.
bool allJustified(const QTextDocument& document);
