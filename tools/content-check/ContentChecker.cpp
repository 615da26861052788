/*
 * Reads question files and collects findings, plus a summary of how many usable questions each
 * group holds. A file first goes through readLines, which reports faults in its raw text, and its
 * lines then go to checkLine, which parses each one and passes its pictures or its sentence on to
 * the matching check. Mode files group their lines by class key, the placement file by position. A
 * fault does not stop the run: an unreadable file loses only its own line checks. Findings and
 * summary lines pile up in the object in the order they arise, so callers read them after the
 * checks.
 */
#include "ContentChecker.h"

#include "engine/AnswerJudge.h"
#include "engine/ContentFile.h"
#include "engine/QuestionLine.h"
#include "engine/QuestionSelection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace wm;

namespace {

const QString txt = QStringLiteral(".txt");

// An empty field passes here because it has no edge to look at; empty texts have findings of their
// own.
bool hasBlankEdge(const QString& field)
{
    return !field.isEmpty() && (field.front().isSpace() || field.back().isSpace());
}

// Whether `sentence` is every word used once, in some order, joined by single blanks: the two hold the
// same words as multisets. Linear in the words after sorting, whatever they repeat.
bool usesExactlyWords(const QString& sentence, const QStringList& words)
{
    QStringList given;
    // One entry may itself hold blanks: "ice cream" counts as two words here, just as it does in
    // the sentence. Empty parts are kept, so a doubled blank in the sentence needs a matching one
    // in the words.
    for (const QString& word : words)
        given.append(word.split(u' ', Qt::KeepEmptyParts));
    QStringList used = sentence.split(u' ', Qt::KeepEmptyParts);
    // Comparing the counts first spares the sorting when the two cannot match.
    if (used.size() != given.size())
        return false;
    std::sort(given.begin(), given.end());
    std::sort(used.begin(), used.end());
    return used == given;
}

// A control character: C0 (a tab and a NUL included), DEL and C1. Line feeds never reach a field and
// carriage returns have their own finding.
bool hasControlCharacter(const QString& line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\r') || (u >= 0x7f && u <= 0x9f);
    });
}

// Whether the words can be laid so that the program judges the board's sentence equal to `form`. The
// words and the form come without their commas, which the judge leaves out of a built sentence.
bool canBeBuilt(const QString& form, const QStringList& foldedWords)
{
    if (usesExactlyWords(AnswerJudge::foldForComparison(form), foldedWords))
        return true;
    // The second route covers a form whose closing mark differs from the one on the words. Each
    // ending is tried in turn, so the shape "is she happy" with "?" added splits into "is", "she"
    // and "happy?", which matches a last word that carries the mark.
    const QString shape = AnswerJudge::typedForm(form);
    for (const QString& mark : {QString(), QStringLiteral("."), QStringLiteral("!"), QStringLiteral("?")}) {
        if (usesExactlyWords(shape + mark, foldedWords))
            return true;
    }
    return false;
}

}  // namespace

QString ContentChecker::Finding::format() const
{
    const QString where = line > 0 ? file + u':' + QString::number(line) : file;
    return where + (isError() ? QStringLiteral(": error: ") : QStringLiteral(": warning: ")) + text;
}

// Cleaning turns "res/" into "res", so the later joins with a slash give tidy paths.
ContentChecker::ContentChecker(const QString& resourcesDir) : dir_(QDir::cleanPath(resourcesDir)) {}

void ContentChecker::checkAll()
{
    // Nothing clears the earlier results, so calling this twice on one object reports everything
    // twice.
    for (const QString& name : modeFiles)
        checkModeFile(name);
    checkPlacementFile(placementFile);
}

int ContentChecker::errorCount() const
{
    return int(std::count_if(findings_.cbegin(), findings_.cend(), [](const Finding& f) { return f.isError(); }));
}

int ContentChecker::warningCount() const
{
    // A finding is either an error or a warning, so what is left after the errors is the warnings.
    return int(findings_.size()) - errorCount();
}

bool ContentChecker::hasFinding(Code code) const
{
    return std::any_of(findings_.cbegin(), findings_.cend(), [code](const Finding& f) { return f.code == code; });
}

void ContentChecker::add(const QString& file, int line, Code code, const QString& text)
{
    findings_.append({file, line, code, text});
}

std::optional<QStringList> ContentChecker::readLines(const QString& file)
{
    QFile f(dir_ + u'/' + file);
    // The isFile test makes a folder that bears the file's name count as missing too.
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) {
        add(file, 0, Code::missingFile, QStringLiteral("missing or unreadable"));
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    // Stopping here keeps the line checks from running on replacement characters, which would bury
    // the real fault under findings that follow from it.
    if (!ContentFile::isValidUtf8(bytes)) {
        add(file, 0, Code::badUtf8, QStringLiteral("not valid UTF-8 (the program reads it as missing)"));
        return std::nullopt;
    }
    // The decoder drops a leading mark by itself; look at the bytes for that one.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        add(file, 1, Code::byteOrderMark, QStringLiteral("byte-order mark at the start"));
    QStringList lines = QString::fromUtf8(bytes).split(u'\n', Qt::KeepEmptyParts);
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    // These tests are independent, so one line can earn several findings. The faulty lines stay in
    // the list, because callers derive line numbers and placement blocks from the index.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        if (lines[i].contains(QChar(0xFEFF)))
            add(file, number, Code::byteOrderMark, QStringLiteral("byte-order mark (U+FEFF)"));
        if (lines[i].contains(u'\r'))
            add(file, number, Code::carriageReturn, QStringLiteral("carriage return: use line feeds only"));
        if (hasControlCharacter(lines[i]))
            add(file, number, Code::controlCharacter,
                QStringLiteral("control character (a tab or a NUL, say) inside the line"));
        if (lines[i].isEmpty())
            add(file, number, Code::emptyLine, QStringLiteral("empty line"));
    }
    return lines;
}

bool ContentChecker::pictureExists(const QString& name) const
{
    // An empty name would otherwise match a file called ".png", and a slash would let the lookup
    // leave the top level of the folder.
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    static const char* const types[] = {"png", "jpg", "jpeg", "gif", "bmp", "tiff", "tif", "icns"};
    for (const char* type : types) {
        // Names come without their extension: "cat" matches cat.png or cat.jpg, whereas "cat.png"
        // would need a file called cat.png.png.
        if (QFileInfo(dir_ + u'/' + name + u'.' + QLatin1String(type)).isFile())
            return true;
    }
    return false;
}

void ContentChecker::checkPicture(const QString& file, int lineNumber, const QString& name)
{
    // A name holding the separator gets this finding alone; the file lookup is skipped, so the
    // same name is not also reported as missing.
    if (name.contains(QuestionLine::formSeparator))
        add(file, lineNumber, Code::pictureBars, QStringLiteral("picture name \"%1\" holds \"||\"").arg(name));
    else if (!pictureExists(name))
        add(file, lineNumber, Code::pictureMissing, QStringLiteral("no picture file for \"%1\"").arg(name));
}

void ContentChecker::checkSentence(const QString& file, int lineNumber, const QStringList& fields)
{
    // Field 2 holds the words and field 3 the accepted sentences, so the caller must have made
    // sure that the line is a drag question with at least four fields.
    const QStringList words = fields[2].split(QuestionLine::formSeparator, Qt::KeepEmptyParts);
    const bool emptyWord = words.contains(QString());
    if (emptyWord)
        add(file, lineNumber, Code::emptyWord, QStringLiteral("empty word (leading, trailing or doubled \"||\")"));
    // Only real words count towards the minimum: "a||" splits into "a" and an empty part, so it is
    // reported both for the empty word and for having too few words. The maximum below counts the
    // empty parts as well.
    if (words.size() - words.count(QString()) < 2)
        add(file, lineNumber, Code::fewWords, QStringLiteral("a sentence needs at least two words"));
    if (words.size() > maxSentenceWords)
        add(file, lineNumber, Code::manyWords,
            QStringLiteral("%1 words: the board holds at most %2").arg(words.size()).arg(maxSentenceWords));
    // With a broken word list the comparison would mostly repeat the same fault for each accepted
    // sentence, so it is left out.
    if (emptyWord)
        return;
    // Judged as the program judges: lower-cased, so "Is she happy" can be built from "is" and "She", and
    // a final mark left off, so "Is she happy?" can be built from "is", "she" and "happy?".
    // Commas are left out of both, as the judge does, so "If I had time, I'd help you." can be built from
    // "if", "I", "had", "time", "I'd", "help" and "you"; a word that is only commas is no word on the board.
    QStringList folded;
    for (const QString& word : words) {
        const QString bare = AnswerJudge::foldForComparison(word).remove(u',');
        if (!bare.isEmpty())
            folded.append(bare);
    }
    // Each accepted sentence must be buildable by itself, so one line can give several findings.
    // Empty forms are passed over here.
    for (const QString& form : fields[3].split(QuestionLine::formSeparator, Qt::KeepEmptyParts)) {
        if (!form.isEmpty() && !canBeBuilt(QString(form).remove(u','), folded))
            add(file, lineNumber, Code::formWords,
                QStringLiteral("accepted sentence \"%1\" does not use exactly the words \"%2\"").arg(form, fields[2]));
    }
}

bool ContentChecker::checkLine(const QString& file, int lineNumber, const QString& raw, Group& group)
{
    const QuestionLine line(raw);
    // The field count must hold before anything below looks at the fields. A line that fails it
    // gets this one finding and leaves the group's counts untouched.
    if (!line.isUsable()) {
        add(file, lineNumber, Code::fieldCount,
            QStringLiteral("%1 fields: a question has 4, 6, 7, 8 or 11").arg(line.fieldCount()));
        return false;
    }
    const QStringList& fields = line.fields();
    // Field 0 is the callers' business, so the loop starts at 1. The number in the message counts
    // from 0 as well: "field 1" is the second one on the line.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (hasBlankEdge(fields[i]))
            add(file, lineNumber, Code::blankEdge, QStringLiteral("field %1 begins or ends with a blank").arg(i));
    }
    if (line.questionText().isEmpty())
        add(file, lineNumber, Code::emptyQuestion, QStringLiteral("empty question text"));

    if (line.isChoice()) {
        const QStringList choices = line.choices();
        QStringList seen;
        for (const QString& choice : choices) {
            // Leaving early keeps empty choices out of the list of seen ones, so two of them are
            // reported as empty twice and not as duplicates.
            if (choice.isEmpty()) {
                add(file, lineNumber, Code::emptyChoice, QStringLiteral("empty choice"));
                continue;
            }
            // Composing first makes an "e" followed by a combining accent equal to a ready-made
            // "é", since the two look the same on screen. Letter case still counts, so "Cat" and
            // "cat" are different choices.
            const QString normal = choice.normalized(QString::NormalizationForm_C);
            if (seen.contains(normal))
                add(file, lineNumber, Code::duplicateChoice, QStringLiteral("choice \"%1\" appears twice").arg(choice));
            seen.append(normal);
        }
    } else {
        const QString expected = line.expectedAnswer();
        if (expected.isEmpty())
            add(file, lineNumber, Code::emptyExpected, QStringLiteral("empty expected answer"));
        else if (expected.split(QuestionLine::formSeparator, Qt::KeepEmptyParts).contains(QString()))
            add(file, lineNumber, Code::emptyForm,
                QStringLiteral("empty accepted form (leading, trailing or doubled \"||\")"));
    }

    // The kind decides what else the line refers to: one picture, several pictures, a word list or
    // nothing more.
    switch (line.kind()) {
    case QuestionKind::input:
    case QuestionKind::oneforfour:
        checkPicture(file, lineNumber, line.questionPicture());
        break;
    case QuestionKind::fourimage:
        for (const QString& name : line.questionPictures())
            checkPicture(file, lineNumber, name);
        break;
    case QuestionKind::drag:
        checkSentence(file, lineNumber, fields);
        break;
    case QuestionKind::fouranswer:
    case QuestionKind::unusable:
        break;
    }
    // A line with findings from the checks above still counts as usable; only a wrong field count
    // keeps it out. The group totals therefore say how many questions can be parsed, not how many
    // are free of faults.
    ++group.usable;
    ++group.kinds[questionKindName(line.kind())];
    return true;
}

void ContentChecker::summarise(const QString& file, const QString& label, const Group& group)
{
    QStringList kinds;
    // The map is walked in key order, so the kinds appear sorted by name whatever their order in
    // the file.
    for (auto it = group.kinds.cbegin(); it != group.kinds.cend(); ++it)
        kinds.append(it.key() + u' ' + QString::number(it.value()));
    summary_.append(QStringLiteral("  %1 %2: %3 questions (%4)")
                        .arg(file, label)
                        .arg(group.usable)
                        .arg(kinds.join(QStringLiteral(", "))));
}

void ContentChecker::checkModeFile(const QString& name)
{
    const QString file = name + txt;
    const auto lines = readLines(file);
    if (!lines) {
        summary_.append(file + QStringLiteral(": not read"));
        return;
    }
    // All five classes are entered up front. A class without a single line would otherwise be
    // absent from the map, and its emptiness would go unreported.
    QMap<qint64, Group> classes;
    for (qint64 c = 1; c <= 5; ++c)
        classes.insert(c, Group{});
    int unkeyed = 0;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QString& raw = lines->at(i);
        // readLines has already reported the empty line; going on would add a second finding for a
        // missing class key.
        if (raw.isEmpty())
            continue;
        // Without a separator this is the whole line, which is why the message below cuts the key
        // to 40 characters. The match is exact, so a stray blank after the key leaves the number
        // at 0 and the line is not checked any further.
        const QString key = raw.section(QuestionLine::fieldSeparator, 0, 0);
        qint64 number = 0;
        for (qint64 c = 1; c <= 5; ++c) {
            if (key == QuestionSelection::classKey(c))
                number = c;
        }
        if (number == 0) {
            ++unkeyed;
            add(file, int(i) + 1, Code::unkeyedLine,
                QStringLiteral("field 0 \"%1\" is no class key (class1 to class5): never shown").arg(key.left(40)));
            continue;
        }
        checkLine(file, int(i) + 1, raw, classes[number]);
    }
    summary_.append(QStringLiteral("%1: %2 lines, %3 without a class key").arg(file).arg(lines->size()).arg(unkeyed));
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        const QString key = QuestionSelection::classKey(it.key());
        if (it->usable == 0)
            add(file, 0, Code::emptyClass, QStringLiteral("%1 has no usable line").arg(key));
        else if (it->usable > 50)
            add(file, 0, Code::largeClass,
                QStringLiteral("%1 has %2 questions: from 51 on a failed result can print \"75%\"")
                    .arg(key)
                    .arg(it->usable));
        summarise(file, key, *it);
    }
}

void ContentChecker::checkPlacementFile(const QString& name)
{
    using namespace QuestionSelection;
    const QString file = name + txt;
    const auto lines = readLines(file);
    if (!lines) {
        summary_.append(file + QStringLiteral(": not read"));
        return;
    }
    const int wanted = placementBlocks * placementBlockSize;
    // A wrong count does not end the check: the lines that are there are still examined below.
    if (lines->size() != wanted)
        add(file, 0, Code::placementLineCount,
            QStringLiteral("%1 lines: the placement file has exactly %2").arg(lines->size()).arg(wanted));
    QList<Group> blocks(placementBlocks);
    // Lines past the expected total are not examined, since their block index would run past the
    // end of the list. In a short file the later blocks simply stay low and are reported below.
    for (qsizetype i = 0; i < std::min<qsizetype>(lines->size(), wanted); ++i) {
        // A skipped empty line still takes up its position, so the lines after it stay in their
        // proper blocks.
        if (!lines->at(i).isEmpty())
            checkLine(file, int(i) + 1, lines->at(i), blocks[i / placementBlockSize]);
    }
    summary_.append(QStringLiteral("%1: %2 lines").arg(file).arg(lines->size()));
    for (int b = 0; b < placementBlocks; ++b) {
        if (blocks[b].usable < placementPerBlock)
            add(file, 0, Code::placementBlock,
                QStringLiteral("block %1 (lines %2-%3) has %4 usable lines; it needs %5")
                    .arg(b + 1)
                    .arg(b * placementBlockSize + 1)
                    .arg((b + 1) * placementBlockSize)
                    .arg(blocks[b].usable)
                    .arg(placementPerBlock));
        summarise(file, QStringLiteral("block %1").arg(b + 1), blocks[b]);
    }
}
