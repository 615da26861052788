// Content files are edited by hand: any bytes must read, split, select and judge without a fault.
#include "engine/AnswerJudge.h"
#include "engine/AnswerReview.h"
#include "engine/ContentFile.h"
#include "engine/QuestionLine.h"
#include "engine/QuestionSelection.h"
#include "engine/Shuffle.h"
#include "engine/TestRun.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

using namespace wm;

namespace {

// Draws taken from the input itself, so the fuzzer steers the shuffles too.
class BytesRandom final : public RandomSource {
public:
    // Keeps the pointer without copying, so the input must outlive the draws.
    BytesRandom(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    quint32 next() override
    {
        quint32 value = 0;
        // Packs four bytes, the first one highest, and wraps at the end: the input 01 02 gives
        // 0x01020102. The size test prevents a modulo by zero, so empty input draws 0.
        for (int i = 0; i < 4 && size_ > 0; ++i)
            value = (value << 8) | data_[at_++ % size_];
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static is initialised once per process, so later inputs do not install the handler again.
    static const auto previous = qInstallMessageHandler(quiet);
    (void)previous;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto text = ContentFile::decode(bytes);
    // Undecodable bytes are an accepted outcome and end the run normally.
    if (!text)
        return 0;
    const QStringList lines = ContentFile::split(*text, QStringLiteral("\n"));
    // One source serves all the shuffles below, each continuing where the last draw ended.
    BytesRandom random(data, size);

    for (const QString& raw : lines) {
        // The readers run on unusable lines too; their results are dropped, since only a fault
        // matters here.
        const QuestionLine line(raw);
        (void)line.choices();
        (void)line.questionPictures();
        (void)line.sentenceWords();
        (void)line.reviewAnswerText();
        (void)line.explanation();
        // Judging is tried only on usable lines, with the question's own text standing in for the
        // user's answer.
        if (line.isUsable()) {
            (void)AnswerJudge::judgeTyped(line.questionText(), line.rightAnswer());
            (void)AnswerJudge::judgeSentence(line.questionText(), line.rightAnswer());
            (void)AnswerJudge::judgeChoice(line.questionText(), line.rightAnswer());
        }
    }

    // A whole run over the selected lines: every question answered, alternately right and wrong.
    for (qint64 c = 1; c <= 5; ++c) {
        QStringList questions = QuestionSelection::classLines(lines, c);
        shuffle(questions, random);
        TestRun run;
        run.reset(QStringLiteral("Easy"), c);
        run.setQuestions(questions);
        int turn = 0;
        while (run.presentNext() >= 0) {
            // turn is 1 at the first question, so odd turns are recorded as right and even ones as
            // wrong, both with the right answer's text.
            run.record(++turn % 2 ? Verdict::right : Verdict::wrong, run.rightAnswer());
            // The run ends here or when presentNext() turns negative, whichever comes first.
            if (run.decideNext() == NextStep::results)
                break;
        }
        run.sortAnswerLists();
        (void)AnswerReview::build(run, false);
    }
    const QStringList placement = QuestionSelection::placementLines(lines, random);
    // The one result checked outright: a placement holds at most 15 lines. The trap turns a longer
    // one into a crash that the fuzzer reports with its input.
    if (placement.size() > 15)
        __builtin_trap();
    return 0;
}
