/*
 * Builds the start screen's panel once, in its constructor: the ring and its number share one grid
 * cell, the two texts form a column beside them, and equal stretches keep the group centred. The
 * child widgets belong to their Qt parent, so nothing here deletes them. Later changes go straight
 * to the public widget pointers that the constructor fills.
 */
#include "SplashScreenLabelsView.h"

#include "TimeProgressView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brevalo {

namespace {
constexpr int kRingSize = 44;
}

QLabel* SplashScreenLabelsView::makeCountdownLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // The number lies on top of its ring, so the mouse must reach what is below it, also where the
    // parent widget itself takes mouse events.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPixelSize(17);
    font.setBold(true);
    label->setFont(font);
    return label;
}

SplashScreenLabelsView::SplashScreenLabelsView(QWidget* parent, platform::TimerService* timers) : QWidget(parent)
{
    setObjectName(QStringLiteral("lablesView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);

    timeProgressView = new TimeProgressView(this, timers);
    timeProgressView->setObjectName(QStringLiteral("timeProgressView"));
    timeProgressView->setFixedSize(kRingSize, kRingSize);
    timeLabel = makeCountdownLabel(this, QStringLiteral("timeLabel"));
    timeLabel->setFixedSize(kRingSize, kRingSize);

    textCommentFieldFirst = new QLabel(this);
    textCommentFieldFirst->setObjectName(QStringLiteral("textCommentFieldFirst"));
    QFont firstFont = textCommentFieldFirst->font();
    firstFont.setPixelSize(20);
    firstFont.setBold(true);
    textCommentFieldFirst->setFont(firstFont);
    // Minimum makes the text's own width the lower bound, so the layout cannot squeeze this label.
    textCommentFieldFirst->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);

    textCommentFieldSecond = new QLabel(this);
    textCommentFieldSecond->setObjectName(QStringLiteral("textCommentFieldSecond"));
    QFont secondFont = textCommentFieldSecond->font();
    secondFont.setPixelSize(14);
    textCommentFieldSecond->setFont(secondFont);
    // The second text is the one that is cut when the line is too narrow.
    textCommentFieldSecond->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // An explicit minimum replaces the label's own minimum, which for plain text is its full
    // width. It must be above 0, since 0 means "not set".
    textCommentFieldSecond->setMinimumWidth(1);

    auto* ring = new QGridLayout;
    ring->setContentsMargins(0, 0, 0, 0);
    ring->addWidget(timeProgressView, 0, 0);
    ring->addWidget(timeLabel, 0, 0);
    timeLabel->raise();

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(textCommentFieldFirst);
    texts->addWidget(textCommentFieldSecond);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(14);
    row->addStretch(1);
    row->addLayout(ring);
    row->addLayout(texts, 0);
    row->addStretch(1);
}

}  // namespace brevalo
