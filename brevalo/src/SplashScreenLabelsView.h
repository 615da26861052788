#pragma once

#include <platform/TimerService.h>

#include <QWidget>

class QLabel;

namespace brevalo {

class TimeProgressView;

// The start screen's panel: the countdown ring with its number beside the two texts. When the line is
// too narrow the second text gives way, never the first.
class SplashScreenLabelsView : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreenLabelsView(QWidget* parent = nullptr, platform::TimerService* timers = nullptr);

    // A countdown number centred over its ring; the video countdown is made the same way.
    [[nodiscard]] static QLabel* makeCountdownLabel(QWidget* parent, const QString& name);

    QLabel* textCommentFieldFirst = nullptr;
    QLabel* textCommentFieldSecond = nullptr;
    QLabel* timeLabel = nullptr;
    TimeProgressView* timeProgressView = nullptr;
};

}  // namespace brevalo
