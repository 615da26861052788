#pragma once

#include <QList>
#include <QString>

namespace wm {

class TestRun;

// How a segment of the review lists is styled; `colorOf` and `pointSize` give the values.
enum class ReviewStyle { question, givenAnswer, rightAnswer, explanation, spacer };

struct ReviewColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    friend bool operator==(const ReviewColor&, const ReviewColor&) = default;
};

struct ReviewSegment {
    QString text;
    ReviewStyle style = ReviewStyle::question;
    friend bool operator==(const ReviewSegment&, const ReviewSegment&) = default;
};

struct Review {
    QList<ReviewSegment> wrong;
    QList<ReviewSegment> right;
};

namespace AnswerReview {

[[nodiscard]] ReviewColor colorOf(ReviewStyle style);
[[nodiscard]] int pointSize(ReviewStyle style);

// The two review lists of a finished run whose answer lists are already in question order. After the
// placement test the wrong entries show only the given answer.
[[nodiscard]] Review build(const TestRun& run, bool placement);

// A whole list as plain text, for logs and tests.
[[nodiscard]] QString plainText(const QList<ReviewSegment>& segments);

}  // namespace AnswerReview

}  // namespace wm
