#pragma once

#include <QString>

namespace wm {

// The outcome of giving an answer. `notJudged`: nothing was recorded and the question stays as it was
// (an empty typed answer or sentence, or an answer to a question that is not open).
enum class Verdict { right, wrong, notJudged };

namespace AnswerJudge {

// A choice tile: right when its text equals the right choice exactly (case, blanks and punctuation count;
// canonically equivalent texts are equal). An empty label is judged like any text.
[[nodiscard]] Verdict judgeChoice(const QString& given, const QString& rightChoice);

// A typed answer or a built sentence: not judged when empty; otherwise right when, lower-cased, it equals
// the lower-cased expected answer or, when that holds "||", one of its forms as a whole. Nothing is
// trimmed.
[[nodiscard]] Verdict judgeTyped(const QString& given, const QString& expected);

// NFC, then the full locale-independent lower-case mapping, then NFC again (lower-casing can leave a
// decomposed sequence behind, as "İ" does).
[[nodiscard]] QString foldForComparison(const QString& text);

}  // namespace AnswerJudge

}  // namespace wm
