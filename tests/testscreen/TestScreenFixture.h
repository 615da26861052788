#pragma once

#include "ContentFixture.h"
#include "FakeAudioBackend.h"

#include "testscreen/LevelsTestViewController.h"

#include "controls/Answer.h"

#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

class QLabel;

// The test screen in a window of its own, over a bundle with the program's interface pictures, fonts
// and sounds and the content each test writes; choices keep their file order, time moves only when the
// test says and sounds go to the fake backend.
class TestScreenFixture : public ::testing::Test {
protected:
    TestScreenFixture();
    ~TestScreenFixture() override;

    // A mode file of `lines` (one question per line).
    void writeMode(const QString& mode, const QStringList& lines) { folder.writeLines(mode + ".txt", lines); }
    // Starts class `numberClass` of `mode` and runs the hand-offs of the first question.
    void start(const QString& mode, qint64 numberClass);

    template <typename T = QWidget> T* find(const QString& name) const
    {
        T* widget = screen.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << qPrintable(name);
        return widget;
    }
    QLabel* label(const QString& name) const;
    [[nodiscard]] bool visible(const QString& name) const;
    // The six question and answer panels that are visible, in declaration order.
    [[nodiscard]] QStringList visiblePanels() const;
    // The bundle picture under that name equals the one shown.
    [[nodiscard]] static bool shows(const QPixmap& shown, const QString& name);
    [[nodiscard]] QPixmap tilePicture(int number) const;
    // The sounds played so far, by file name.
    [[nodiscard]] QStringList sounds() const;
    [[nodiscard]] QList<Answer> expectedDots() const;
    [[nodiscard]] QList<Answer> dots() const;
    // Saves a picture of the screen when WORDMERE_SHOTS names a folder.
    void shot(const QString& name);

    ContentFolder folder;
    ScriptedRandom random = identityRandom();
    platform::VirtualTimerService timers;
    RecordingReporter reporter;
    std::shared_ptr<FakeAudioBackend> audio;
    LevelsTestViewController screen{reporter, random, timers};
};

// A line of `parts` joined by "§".
QString line(const QStringList& parts);
