/*
 * Checks how a line with "§" between its fields is sorted into a question kind, and what each kind
 * then answers for its parts. The number of fields decides the kind, and with four fields a "||"
 * in the third makes the difference between typing and building a sentence. The meaning of a field
 * depends on the kind, so the same position can be a picture name, a word list or a choice.
 */
#include "ContentFixture.h"

#include "engine/QuestionLine.h"

#include <gtest/gtest.h>

using namespace wm;

TEST(QuestionLine, KindFollowsFieldCountAndDoubleBar)
{
    struct Row {
        const char* name;
        QString line;
        QuestionKind kind;
    };
    // Four fields with "a||cat" in the third are a drag question, while "a|cat" or bars in the
    // expected answer leave it an input question. Six and seven fields are the same kind, since
    // the explanation is optional. Counts in between, such as five, nine or ten, are unusable and
    // not rounded to a neighbouring kind. A trailing carriage return does not alter the count.
    const std::vector<Row> rows = {
        {"class key alone", "class1", QuestionKind::unusable},
        {"two fields", fields({"class1", "Q"}), QuestionKind::unusable},
        {"three fields", fields({"class1", "Q", "a"}), QuestionKind::unusable},
        {"four, picture", fields({"class1", "Q", "cat", "cat"}), QuestionKind::input},
        {"four, words", fields({"class1", "Q", "a||cat", "a cat"}), QuestionKind::drag},
        {"four, single bar", fields({"class1", "Q", "a|cat", "a cat"}), QuestionKind::input},
        {"four, bars only in field 3", fields({"class1", "Q", "cat", "cat||a cat"}), QuestionKind::input},
        {"four, CRLF", fields({"class1", "Q", "cat", "cat\r"}), QuestionKind::input},
        {"four, words, CRLF", fields({"class1", "Q", "a||cat", "a cat\r"}), QuestionKind::drag},
        {"five fields", fields({"class1", "Q", "a", "b", "c"}), QuestionKind::unusable},
        {"six fields", fields({"class1", "Q", "a", "b", "c", "d"}), QuestionKind::fouranswer},
        {"six fields, CRLF", fields({"class1", "Q", "a", "b", "c", "d\r"}), QuestionKind::fouranswer},
        {"seven fields", fields({"class1", "Q", "a", "b", "c", "d", "why"}), QuestionKind::fouranswer},
        {"eight fields", fields({"class1", "Q", "a", "b", "c", "d", "", "pic"}), QuestionKind::oneforfour},
        {"nine fields", fields({"class1", "Q", "a", "b", "c", "d", "", "p", "q"}), QuestionKind::unusable},
        {"ten fields", fields({"class1", "Q", "a", "b", "c", "d", "", "p", "q", "r"}), QuestionKind::unusable},
        {"eleven fields", fields({"class1", "Q", "a", "b", "c", "d", "", "p1", "p2", "p3", "p4"}),
         QuestionKind::fourimage},
        {"twelve fields", fields({"class1", "Q", "a", "b", "c", "d", "", "p1", "p2", "p3", "p4", "x"}),
         QuestionKind::unusable},
        {"empty line", "", QuestionKind::unusable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QuestionLine(row.line).kind(), row.kind);
    }
}

// The line is not trimmed here, so both accessors hand out the carriage return. The judge of typed
// answers treats it as a blank at the edge, which is why it does no harm there.
TEST(QuestionLine, CrLfLineKeepsCarriageReturnInLastField)
{
    const QuestionLine line(fields({"class1", "Q", "cat", "a cat\r"}));
    EXPECT_EQ(line.classKey(), "class1");
    EXPECT_EQ(line.expectedAnswer(), "a cat\r");
    EXPECT_EQ(line.rightAnswer(), "a cat\r");
}

TEST(QuestionLine, FieldsByKind)
{
    // The right answer is the first of the four choices, so choices() gives them in file order
    // with "yes" in front. A kind without sentence words answers with an empty list.
    const QuestionLine choice(fields({"class2", "Pick", "yes", "no", "maybe", "never", "because"}));
    EXPECT_EQ(choice.questionText(), "Pick");
    EXPECT_EQ(choice.rightAnswer(), "yes");
    EXPECT_EQ(choice.choices(), (QStringList{"yes", "no", "maybe", "never"}));
    EXPECT_EQ(choice.explanation(), "because");
    EXPECT_EQ(choice.reviewAnswerText(), "yes");
    EXPECT_TRUE(choice.sentenceWords().isEmpty());

    // Six fields end before the explanation, and the accessor answers with an empty text instead
    // of reading past the last field.
    const QuestionLine six(fields({"class2", "Pick", "yes", "no", "maybe", "never"}));
    EXPECT_EQ(six.explanation(), "");

    // The picture is the eighth field, so the explanation before it has to be present even when it
    // is empty.
    const QuestionLine one(fields({"class2", "Pick", "yes", "no", "maybe", "never", "", "dog"}));
    EXPECT_EQ(one.questionPicture(), "dog");

    // With eleven fields the last four are pictures, one for each choice position. The
    // single-picture accessor stays empty for this kind, so a caller must ask for the list.
    const QuestionLine four(fields({"class2", "Pick", "yes", "no", "maybe", "never", "", "p1", "p2", "p3", "p4"}));
    EXPECT_EQ(four.questionPictures(), (QStringList{"p1", "p2", "p3", "p4"}));
    EXPECT_EQ(four.questionPicture(), "");

    // rightAnswer keeps the bars, because the judge needs them to tell the forms apart.
    // reviewAnswerText is meant for display and turns "cat||a cat" into "cat, a cat".
    const QuestionLine typed(fields({"class3", "What is it?", "cat", "cat||a cat"}));
    EXPECT_EQ(typed.questionPicture(), "cat");
    EXPECT_EQ(typed.rightAnswer(), "cat||a cat");
    EXPECT_EQ(typed.reviewAnswerText(), "cat, a cat");
    EXPECT_TRUE(typed.choices().isEmpty());

    // The third field is a word list here, so questionPicture must be empty and not return
    // "She||is||happy" as a picture name.
    const QuestionLine sentence(fields({"class3", "Build", "She||is||happy", "She is happy"}));
    EXPECT_EQ(sentence.sentenceWords(), (QStringList{"She", "is", "happy"}));
    EXPECT_EQ(sentence.questionPicture(), "");
}
