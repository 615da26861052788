#pragma once

#include <QString>
#include <QStringList>

namespace wm {

// The kind of a question line, derived from its number of fields and, for four fields, from whether
// field 2 holds the double bar. `unusable` is every field count the test screen cannot show.
enum class QuestionKind { input, drag, fouranswer, oneforfour, fourimage, unusable };

[[nodiscard]] QString questionKindName(QuestionKind kind);

// One line of a content file, split at "§". Fields are handed out as they stand in the file: nothing is
// trimmed, so a line with CR LF ends keeps the carriage return in its last field.
class QuestionLine {
public:
    static inline const QString fieldSeparator = QStringLiteral("§");
    static inline const QString formSeparator = QStringLiteral("||");

    QuestionLine() = default;
    explicit QuestionLine(const QString& raw);

    [[nodiscard]] const QString& raw() const { return raw_; }
    [[nodiscard]] const QStringList& fields() const { return fields_; }
    [[nodiscard]] qsizetype fieldCount() const { return fields_.size(); }
    [[nodiscard]] QuestionKind kind() const { return kind_; }
    [[nodiscard]] bool isUsable() const { return kind_ != QuestionKind::unusable; }
    [[nodiscard]] bool isChoice() const;
    [[nodiscard]] bool isFourField() const { return kind_ == QuestionKind::input || kind_ == QuestionKind::drag; }

    // Field i, or "" when the line has no such field.
    [[nodiscard]] QString field(qsizetype i) const { return fields_.value(i); }

    [[nodiscard]] QString classKey() const { return field(0); }
    [[nodiscard]] QString questionText() const { return field(1); }
    // What an answer is judged against: the right choice of a choice line, the expected answer of a
    // typed or sentence line.
    [[nodiscard]] QString rightAnswer() const;
    // The right choice and the three others, in file order (choice lines only).
    [[nodiscard]] QStringList choices() const;
    // The explanation of a line of more than six fields; "" otherwise.
    [[nodiscard]] QString explanation() const;
    // The picture of an input or oneforfour line; "" for other kinds.
    [[nodiscard]] QString questionPicture() const;
    // The four pictures of a fourimage line; empty for other kinds.
    [[nodiscard]] QStringList questionPictures() const;
    // The word tiles of a sentence line, empty words kept; empty for other kinds.
    [[nodiscard]] QStringList sentenceWords() const;
    [[nodiscard]] QString expectedAnswer() const { return isFourField() ? field(3) : QString(); }
    // The answer as the review shows it: the right choice, a typed answer's accepted forms joined by ", ",
    // or a sentence's accepted sentences one a line, each after the first indented by two tabs.
    [[nodiscard]] QString reviewAnswerText() const;

    [[nodiscard]] static QuestionKind kindOf(const QStringList& fields);

private:
    QString raw_;
    QStringList fields_;
    QuestionKind kind_ = QuestionKind::unusable;
};

}  // namespace wm
