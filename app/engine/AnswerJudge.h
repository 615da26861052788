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

// A typed answer or a built sentence: not judged when empty or blanks only; otherwise right when, put in
// the shape of typedForm(), it equals the expected answer or, when that holds "||", one of its forms as a
// whole, put in the same shape.
[[nodiscard]] Verdict judgeTyped(const QString& given, const QString& expected);

// A sentence built from word tiles: judged as a typed answer, but in the shape of sentenceForm() on both
// sides, so that an accepted sentence may carry the commas that the tiles do not ("If I had time, I'd
// help you." is built as "If I had time I'd help you").
[[nodiscard]] Verdict judgeSentence(const QString& given, const QString& expected);

// What typing slips a typed answer is forgiven: folded as foldForComparison(), blanks around it dropped
// and runs of blanks inside made one, a typographic apostrophe (U+2019) read as "'", and one final ".",
// "!" or "?" dropped. Nothing else is changed, so a wrong word stays wrong.
[[nodiscard]] QString typedForm(const QString& text);

// typedForm() of the text with its commas left out.
[[nodiscard]] QString sentenceForm(const QString& text);

// NFC, then the full locale-independent lower-case mapping, then NFC again (lower-casing can leave a
// decomposed sequence behind, as "İ" does).
[[nodiscard]] QString foldForComparison(const QString& text);

}  // namespace AnswerJudge

}  // namespace wm
