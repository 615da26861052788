#include "ContentFixture.h"
#include "FakeAudioBackend.h"
#include "ReviewReadBack.h"
#include "TestEnv.h"

#include "controls/CellButton.h"
#include "controls/ProgressBar.h"
#include "engine/QuestionSelection.h"
#include "state/DataCollection.h"
#include "state/QXData.h"
#include "testscreen/AnswerView.h"
#include "testscreen/LevelsTestViewController.h"
#include "testscreen/TestScreenLayout.h"

#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>
#include <platform/NotificationCenter.h>
#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <memory>
#include <optional>

using namespace wm;

namespace {

const QStringList kResources{"answerDefolt.png",
                             "answerRight.png",
                             "answerWrong.png",
                             "new_btn.png",
                             "new_right.png",
                             "new_wrong.png",
                             "mel.png",
                             "right.wav",
                             "wrong.wav",
                             "final.wav",
                             "SF-Text-Regular.otf",
                             "BebasNeue Bold.otf",
                             "BebasNeue Regular.otf",
                             "ComicNeue-Regular.otf"};

// `count` choice questions of one class, or of the placement test's five blocks when `numberClass` is 0.
QStringList choiceQuestions(qint64 numberClass, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(choiceLine(numberClass ? QuestionSelection::classKey(numberClass) : QStringLiteral("block"),
                                QStringLiteral("Question %1").arg(i), QStringLiteral("right %1").arg(i)));
    return lines;
}

// The test screen in a window of its own over a bundle with the pictures, fonts and sounds it uses; time
// moves only when the test says and sounds go to the fake backend.
class Scene {
public:
    Scene()
    {
        for (const QString& name : kResources) {
            if (!QFile::copy(QStringLiteral(WORDMERE_SOURCE_DIR "/resources/") + name,
                             folder.resources() + u'/' + name))
                qFatal("cannot copy %s", qPrintable(name));
        }
        audio = FakeAudioBackend::install();
        DataCollection::instance().load();
        QXData::shared().levelsTestViewController = &screen;
        screen.resize(layout::screen);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            qFatal("the test screen was never exposed");
    }
    ~Scene()
    {
        QXData::shared().levelsTestViewController = nullptr;
        AudioBackend::setCurrent(nullptr);
    }

    // Plays a whole test: `right` right answers first, then wrong ones, and waits for the results.
    void play(const QString& name, qint64 numberClass, int right)
    {
        QXData::shared().setStateApp(name == QXData::shared().firstTestID ? StateApp::firstTest : StateApp::test);
        screen.startTest(name, numberClass);
        timers.runDue();
        const qint64 count = screen.engine().run().questionCount();
        for (qint64 q = 0; q < count; ++q) {
            // Choices keep their file order: tile 1 holds the right one.
            QTest::mouseClick(screen.answerButton(q < right ? 1 : 2), Qt::LeftButton);
            timers.advance(TestEngine::answerPauseMs);
        }
    }

    [[nodiscard]] int played(const QString& sound) const
    {
        int count = 0;
        for (const auto& player : audio->opened)
            count += QFileInfo(player->path).completeBaseName() == sound;
        return count;
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        T* widget = screen.findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no outlet %s", name);
        return widget;
    }

    void shot(const QString& name)
    {
        const QByteArray folderName = qgetenv("WORDMERE_SHOTS");
        if (folderName.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folderName));
        screen.grab().save(QString::fromLocal8Bit(folderName) + u'/' + name + QStringLiteral(".png"));
    }

    ContentFolder folder;
    ScriptedRandom random = identityRandom();
    platform::VirtualTimerService timers;
    RecordingReporter reporter;
    std::shared_ptr<FakeAudioBackend> audio;
    LevelsTestViewController screen{reporter, random, timers};
};

class ResultsSceneTest : public ::testing::Test {
protected:
    Scene scene;
};

std::optional<float> storedBest(const QString& mode, qint64 numberClass)
{
    platform::Defaults file(platform::Defaults::standard().filePath());
    const auto archive = file.object("levels");
    if (!archive)
        return std::nullopt;
    const auto levels = platform::KeyedArchive::decode(archive->toByteArray());
    if (!levels)
        return std::nullopt;
    return levels->toMap()[mode].toList().value(int(numberClass) - 1).toFloat();
}

}  // namespace

TEST_F(ResultsSceneTest, SetFinalSteps)
{
    scene.folder.writeLines("Easy.txt", choiceQuestions(2, 2));
    QStringList log;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(nullptr, "updateIconToolbar", [&](const platform::Notification&) {
        log.append(QStringLiteral("updateIconToolbar state %1 final %2")
                       .arg(int(QXData::shared().stateApp()))
                       .arg(scene.played("final")));
    });
    auto* tabs = scene.find<QStackedWidget>("tabView");
    QObject::connect(tabs, &QStackedWidget::currentChanged, [&](int index) {
        log.append(QStringLiteral("tab %1 final %2").arg(index).arg(scene.played("final")));
    });

    scene.play("Easy", 2, 1);
    center.removeObserver(observer);

    const QString final = QString::number(int(StateApp::final));
    const QString test = QString::number(int(StateApp::test));
    // The start sets the state twice (the shell's part and the engine's); then the results scene.
    const QStringList expected{"updateIconToolbar state " + test + " final 0",
                               "updateIconToolbar state " + test + " final 0",
                               "updateIconToolbar state " + final + " final 0",
                               "updateIconToolbar state " + final + " final 1", "tab 1 final 1"};
    EXPECT_EQ(log.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(scene.played("final"), 1);
    EXPECT_EQ(scene.reporter.messages,
              (QStringList{"Level Easy Class 2 performed poorly", "Test Level Easy Class 2 end"}));
    EXPECT_EQ(scene.screen.percentRightAnswer(), 50.0f);
    EXPECT_EQ(scene.find<QTextEdit>("wrongTextView")->toPlainText(),
              "2. Question 2\n\n\tGiven answer: w1\n\tRight answer: right 2\n\n");

    // The results of a run are settled once.
    scene.screen.setFinal();
    EXPECT_EQ(scene.reporter.messages.size(), 2);
    EXPECT_EQ(scene.played("final"), 1);
}

TEST_F(ResultsSceneTest, ScriptedRuns)
{
    const QColor white(Qt::white);
    const QString hint = QStringLiteral("To unlock next class you need at least 75% of correct answers");
    struct Row {
        const char* name;
        QString mode;
        qint64 numberClass;
        int count;
        int right;
        QString percent;
        QColor color;
        bool colorFlag;
        QString grade;
        QString completed;
        std::optional<QString> hint;  // shown with this text
        std::optional<QString> next;  // shown with this title
        QString recommendLevel;
        QStringList messages;
    };
    const Row rows[] = {
        {"class of 8, 5 right",
         "Easy",
         2,
         8,
         5,
         "62%",
         ProgressBar::kRed,
         false,
         "D",
         "YOU'VE FINISHED CLASS 2",
         hint,
         std::nullopt,
         "unchanged",
         {"Level Easy Class 2 performed poorly", "Test Level Easy Class 2 end"}},
        {"class of 20, 15 right",
         "Medium",
         2,
         20,
         15,
         "75%",
         ProgressBar::kBlue,
         false,
         "C",
         "YOU'VE FINISHED CLASS 2",
         std::nullopt,
         "      Next class",
         "unchanged",
         {"Level Medium Class 2 performed well", "Test Level Medium Class 2 end"}},
        {"class 5 passed",
         "Hard",
         5,
         4,
         4,
         "100%",
         ProgressBar::kBlue,
         false,
         "A",
         "YOU'VE FINISHED CLASS 5",
         std::nullopt,
         std::nullopt,
         "unchanged",
         {"Level Hard Class 5 performed well", "Test Level Hard Class 5 end"}},
        {"class 5 failed",
         "Hard",
         5,
         4,
         1,
         "25%",
         ProgressBar::kRed,
         false,
         "F",
         "YOU'VE FINISHED CLASS 5",
         std::nullopt,
         std::nullopt,
         "unchanged",
         {"Level Hard Class 5 performed poorly", "Test Level Hard Class 5 end"}},
        {"placement 12 of 15",
         "FirstTest",
         0,
         50,
         12,
         "80%",
         ProgressBar::kBlue,
         true,
         "B",
         "YOU'VE FINISHED THE TEST",
         "We recommend you HARD mode for practicing",
         "      Continue",
         "Hard",
         {"We recommend you HARD mode for practicing", "Test Level FirstTest end"}},
        {"placement 9 of 15",
         "FirstTest",
         0,
         50,
         9,
         "60%",
         ProgressBar::kBlue,
         true,
         "F",
         "YOU'VE FINISHED THE TEST",
         "We recommend you EASY mode for practicing",
         "      Continue",
         "Easy",
         {"We recommend you EASY mode for practicing", "Test Level FirstTest end"}},
    };
    int shotNumber = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene.folder.writeLines(row.mode + ".txt", choiceQuestions(row.numberClass, row.count));
        scene.reporter.messages.clear();
        QXData::shared().recommendLevel = "unchanged";
        scene.play(row.mode, row.numberClass, row.right);
        ASSERT_EQ(QXData::shared().stateApp(), StateApp::final);

        auto* percent = scene.find<QLabel>("percentLabel");
        EXPECT_EQ(percent->text(), row.percent);
        EXPECT_EQ(percent->palette().color(QPalette::WindowText), row.color);
        EXPECT_EQ(scene.find<ProgressBar>("finalProgresView")->colorFlag(), row.colorFlag);
        EXPECT_EQ(scene.find<ProgressBar>("finalProgresView")->value(), double(scene.screen.percentRightAnswer()));
        EXPECT_EQ(scene.find<QLabel>("gradeLabel")->text(), row.grade);
        EXPECT_EQ(scene.find<QLabel>("completedLabel")->text(), row.completed);
        auto* hintLabel = scene.find<QLabel>("finalResultLevelsLabel");
        EXPECT_EQ(hintLabel->isVisible(), row.hint.has_value());
        if (row.hint) {
            EXPECT_EQ(hintLabel->text(), *row.hint);
        }
        auto* next = scene.find<CellButton>("nextBtn");
        EXPECT_EQ(next->isVisible(), row.next.has_value());
        EXPECT_EQ(next->attributedTitle().string(), row.numberClass == 0 ? "      Continue" : "      Next class");
        EXPECT_EQ(next->attributedTitle().foregroundColor(), white);
        EXPECT_EQ(next->attributedTitle().font().value_or(QFont()).pixelSize(), 16);
        EXPECT_EQ(QXData::shared().recommendLevel, row.recommendLevel);
        EXPECT_EQ(scene.reporter.messages.join('|').toStdString(), row.messages.join('|').toStdString());
        // The bar fills, drawn after every step as on screen.
        for (int tick = 0; tick < 120; ++tick) {
            scene.timers.advance(ProgressBar::kTickMs);
            scene.find<ProgressBar>("finalProgresView")->repaint();
        }
        scene.shot(QStringLiteral("results-%1").arg(++shotNumber));
    }
}

TEST_F(ResultsSceneTest, ContinuePostsSetRecommendLevel)
{
    scene.folder.writeLines("FirstTest.txt", choiceQuestions(0, 50));
    scene.play("FirstTest", 0, 15);
    int posted = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer =
        center.addObserver(nullptr, "setRecommendLevel", [&](const platform::Notification&) { ++posted; });
    QTest::mouseClick(scene.find<CellButton>("nextBtn"), Qt::LeftButton);
    center.removeObserver(observer);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(QXData::shared().recommendLevel, "Hard");
}

TEST_F(ResultsSceneTest, LeavingTheResultsFinishesTheBar)
{
    scene.folder.writeLines("Easy.txt", choiceQuestions(1, 4));
    auto* bar = scene.find<ProgressBar>("finalProgresView");
    for (const char* way : {"restart from the results", "the screen hides"}) {
        SCOPED_TRACE(way);
        scene.screen.show();
        scene.play("Easy", 1, 3);
        scene.timers.advance(5 * ProgressBar::kTickMs);
        ASSERT_TRUE(bar->hasTimer());
        if (way == std::string("the screen hides"))
            scene.screen.hide();
        else
            scene.screen.restartTestInFinal();
        EXPECT_FALSE(bar->hasTimer());
        EXPECT_EQ(bar->percent(), 75.0);
    }
}

TEST_F(ResultsSceneTest, ABetterResultIsInTheSettingsFileRightAfterTheResults)
{
    const QString path = platform::Defaults::standard().filePath();
    ASSERT_FALSE(QFileInfo::exists(path));
    scene.folder.writeLines("Easy.txt", choiceQuestions(2, 4));
    scene.play("Easy", 2, 3);
    EXPECT_EQ(storedBest("Easy", 2), 75.0f);

    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    scene.play("Easy", 2, 3);
    EXPECT_EQ(QFileInfo(path).lastModified().toUTC(), old);
    EXPECT_EQ(storedBest("Easy", 2), 75.0f);
}

// The program killed right after the results of a passed class.
TESTENV_CHILD(passed_class_then_killed)
{
    Scene scene;
    scene.folder.writeLines("Medium.txt", choiceQuestions(3, 4));
    scene.play("Medium", 3, 4);
    if (QXData::shared().stateApp() != StateApp::final)
        return 2;
    ::raise(SIGKILL);
    return 3;
}

TEST(ResultsSceneKill, APassedClassSurvivesSigkill)
{
    const testenv::ChildResult child = testenv::runChild("passed_class_then_killed");
    EXPECT_TRUE(child.crashed) << child.exitCode << child.err.toStdString();
    EXPECT_EQ(storedBest("Medium", 3), 100.0f);
}
