#include "ScreensTestSupport.h"

#include <controls/ProgressBar.h>
#include <kit/FocusChain.h>
#include <screens/ClassMenuViewController.h>
#include <screens/ClassView.h>
#include <screens/TileButton.h>
#include <state/DataCollection.h>
#include <state/QXData.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <optional>

using namespace wm;

namespace {

const QColor kGrey(102, 120, 130);
const QColor kBlue(28, 155, 255);
const QColor kRed(229, 26, 52);

struct TileRow {
    bool open;
    const char* text;
    QColor color;
    const char* grade;
};

struct MenuRow {
    const char* name;
    QString mode;
    std::optional<QList<float>> scores;  // none: the fresh store
    TileRow tiles[5];
};

class ClassMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        screenstest::freshStore();
        menu.loadView();
        for (ClassView* tile : menu.levelArray)
            tile->progressView->setTimerService(clock);
    }

    void expectTiles(const TileRow (&tiles)[5], const QList<float>& scores)
    {
        ASSERT_EQ(menu.levelArray.size(), 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i + 1);
            const ClassView* tile = menu.levelArray[i];
            const TileRow& want = tiles[i];
            EXPECT_EQ(tile->lock.value_or(false), want.open);
            EXPECT_EQ(tile->blockImage->isHidden(), want.open);
            EXPECT_EQ(tile->lockImage->isHidden(), want.open);
            EXPECT_FALSE(tile->lockImage->pixmap().isNull());
            EXPECT_FALSE(tile->blockImage->pixmap().isNull());
            EXPECT_EQ(tile->rightPercentLabel->text(), QString::fromLatin1(want.text));
            EXPECT_EQ(tile->rightPercentLabel->palette().color(QPalette::WindowText), want.color);
            EXPECT_EQ(tile->gradeLabel->text(), QString::fromLatin1(want.grade));
            EXPECT_EQ(tile->button->tag(), i + 1);
            EXPECT_EQ(tile->classLabel->text(), QStringLiteral("Class %1").arg(i + 1));
            EXPECT_EQ(tile->progressView->value(), double(i < scores.size() ? scores[i] : 0.0f));
            EXPECT_FALSE(tile->progressView->colorFlag());
            EXPECT_TRUE(tile->progressView->hasTimer());
            EXPECT_EQ(tile->progressView->percent(), -1);
        }
    }

    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    platform::VirtualTimerService clock;
    ClassMenuViewController menu;
};

TEST_F(ClassMenu, FillsTheTilesByTheStoredResults)
{
    const TileRow closedZero{false, "0%", kGrey, "-"};
    const TileRow openZero{true, "0%", kGrey, "-"};
    const MenuRow rows[] = {
        {"fresh store", "Easy", std::nullopt, {openZero, closedZero, closedZero, closedZero, closedZero}},
        {"80 and 74.6 (75% in red opens nothing)",
         "Easy",
         QList<float>{80, 74.6f, 0, 0, 0},
         {{true, "80%", kBlue, "B"}, {true, "75%", kRed, "C"}, closedZero, closedZero, closedZero}},
        {"exactly 75 opens class 2",
         "Medium",
         QList<float>{75, 0, 0, 0, 0},
         {{true, "75%", kBlue, "C"}, openZero, closedZero, closedZero, closedZero}},
        {"neighbours only",
         "Hard",
         QList<float>{0, 90, 0, 0, 0},
         {openZero, {false, "90%", kBlue, "A"}, openZero, closedZero, closedZero}},
        {"100 in class 5",
         "Easy",
         QList<float>{0, 0, 0, 0, 100},
         {openZero, closedZero, closedZero, closedZero, {false, "100%", kBlue, "A"}}},
        {"halves round to even",
         "Easy",
         QList<float>{62.5f, 63.5f, 0.5f, 0, 0},
         {{true, "62%", kRed, "D"}, {false, "64%", kRed, "D"}, {false, "0%", kRed, "F"}, closedZero, closedZero}},
        {"the placement test's name has no results",
         "FirstTest",
         std::nullopt,
         {closedZero, closedZero, closedZero, closedZero, closedZero}},
        {"a short list reads missing values as 0",
         "Easy",
         QList<float>{80},
         {{true, "80%", kBlue, "B"}, openZero, closedZero, closedZero, closedZero}},
    };
    for (const MenuRow& row : rows) {
        SCOPED_TRACE(row.name);
        screenstest::freshStore();
        if (row.scores)
            DataCollection::instance().levels[row.mode] = *row.scores;
        menu.setMenuLevel(row.mode);
        expectTiles(row.tiles, row.scores.value_or(QList<float>()));
    }
}

TEST_F(ClassMenu, ASecondCallRestartsEveryBarOnItsOneTimer)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {80, 74.6f, 0, 0, 0};
    menu.setMenuLevel(QStringLiteral("Easy"));
    EXPECT_EQ(clock.pendingCount(), 5);
    for (ClassView* tile : menu.levelArray)
        tile->progressView->setOnePercent(1.28);  // as after a first drawing
    clock.advance(200);
    EXPECT_GT(menu.class1->progressView->percent(), 0);

    menu.setMenuLevel(QStringLiteral("Easy"));
    EXPECT_EQ(clock.pendingCount(), 5);
    for (ClassView* tile : menu.levelArray) {
        EXPECT_TRUE(tile->progressView->hasTimer());
        EXPECT_EQ(tile->progressView->percent(), -1);
    }
}

TEST_F(ClassMenu, ZerosAfterResultsCloseTheTilesAgain)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {80, 80, 80, 80, 80};
    menu.setMenuLevel(QStringLiteral("Easy"));
    for (ClassView* tile : menu.levelArray)
        EXPECT_TRUE(tile->lock.value_or(false));
    DataCollection::instance().levels[QStringLiteral("Easy")] = {0, 0, 0, 0, 0};
    menu.setMenuLevel(QStringLiteral("Easy"));
    EXPECT_TRUE(menu.class1->lock.value_or(false));
    for (ClassView* tile : {menu.class2, menu.class3, menu.class4, menu.class5}) {
        EXPECT_FALSE(tile->lock.value_or(false));
        EXPECT_FALSE(tile->lockImage->isHidden());
        EXPECT_FALSE(tile->blockImage->isHidden());
    }
}

TEST_F(ClassMenu, AClosedTileSetsTheClassSilently)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {80, 0, 0, 0, 0};
    menu.setMenuLevel(QStringLiteral("Easy"));
    menu.resize(1000, 548);
    menu.show();
    screenstest::NotificationLog log({QStringLiteral("startTest")});
    QXData::shared().numberOfClass = 0;
    QTest::mouseClick(menu.class3->button, Qt::LeftButton);
    EXPECT_EQ(QXData::shared().numberOfClass, 3);
    EXPECT_TRUE(log.posted.isEmpty());
    EXPECT_TRUE(backend->opened.empty());
}

TEST_F(ClassMenu, AnOpenTileHandsItsClassOnBeforeAskingForTheTest)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {80, 80, 0, 0, 0};
    menu.setMenuLevel(QStringLiteral("Easy"));
    menu.resize(1000, 548);
    menu.show();
    qint64 classInObserver = -1;
    screenstest::NotificationLog log({QStringLiteral("startTest")},
                                     [&](const QString&) { classInObserver = QXData::shared().numberOfClass; });
    QTest::mouseClick(menu.class3->button, Qt::LeftButton);
    EXPECT_EQ(log.posted, QStringList{QStringLiteral("startTest")});
    EXPECT_EQ(classInObserver, 3);
    EXPECT_TRUE(backend->opened.empty());  // the shell's observer plays the tap
}

TEST_F(ClassMenu, ATileNeverFilledBehavesAsClosed)
{
    ClassView tile;
    tile.button->setTag(4);
    screenstest::NotificationLog log({QStringLiteral("startTest")});
    tile.startTestLevel(tile.button);
    EXPECT_EQ(QXData::shared().numberOfClass, 4);
    EXPECT_TRUE(log.posted.isEmpty());
}

TEST_F(ClassMenu, KeyboardReachesTheTilesInOrderAndSpaceStartsOne)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {80, 0, 0, 0, 0};
    menu.setMenuLevel(QStringLiteral("Easy"));
    menu.resize(1000, 548);
    menu.show();
    QApplication::setActiveWindow(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    EXPECT_TRUE(menu.class1->button->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(menu.class2->button->hasFocus());
    screenstest::NotificationLog log({QStringLiteral("startTest")});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(QXData::shared().numberOfClass, 2);
    EXPECT_EQ(log.posted, QStringList{QStringLiteral("startTest")});
}

TEST_F(ClassMenu, TabPassesTheClosedTilesByAndEachOpenOneDrawsItsFocus)
{
    struct Row {
        QList<float> scores;
        QStringList chain;
    };
    const std::vector<Row> rows{
        {{0, 0, 0, 0, 0}, {"class1"}},
        {{80, 90, 0, 0, 0}, {"class1", "class2", "class3"}},
        {{80, 90, 75, 100, 0}, {"class1", "class2", "class3", "class4", "class5"}},
        {{80, 0, 0, 0, 0}, {"class1", "class2"}},
    };
    menu.resize(1000, 548);
    menu.show();
    QApplication::setActiveWindow(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    for (const Row& row : rows) {
        DataCollection::instance().levels[QStringLiteral("Easy")] = row.scores;
        menu.setMenuLevel(QStringLiteral("Easy"));
        QStringList chain;
        for (const QWidget* widget : tabChain(&menu, {&menu}))
            chain << widget->parentWidget()->objectName();
        EXPECT_EQ(chain, row.chain);
        for (QWidget* widget : tabChain(&menu, {&menu})) {
            SCOPED_TRACE(widget->parentWidget()->objectName().toStdString());
            menu.setFocus();
            const QImage without = widget->grab().toImage();
            widget->setFocus(Qt::TabFocusReason);
            EXPECT_NE(widget->grab().toImage(), without);
        }
    }

    // A mode whose classes are closed where the focus was moves it to its first open class.
    DataCollection::instance().levels[QStringLiteral("Easy")] = {80, 90, 0, 0, 0};
    DataCollection::instance().levels[QStringLiteral("Medium")] = {0, 0, 0, 0, 0};
    menu.setMenuLevel(QStringLiteral("Easy"));
    menu.class3->button->setFocus(Qt::TabFocusReason);
    menu.setMenuLevel(QStringLiteral("Medium"));
    EXPECT_TRUE(menu.class1->button->hasFocus());
    // With every class closed no tile holds the focus, until a mode opens one.
    menu.setMenuLevel(QStringLiteral("FirstTest"));
    for (const ClassView* tile : menu.levelArray)
        EXPECT_FALSE(tile->button->hasFocus());
    menu.setMenuLevel(QStringLiteral("Easy"));
    EXPECT_TRUE(menu.class1->button->hasFocus());
}

TEST_F(ClassMenu, HidingTheMenuLetsRunningBarsStandAtTheirValues)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {80, 74.6f, 0, 0, 0};
    menu.show();
    menu.setMenuLevel(QStringLiteral("Easy"));
    ASSERT_EQ(clock.pendingCount(), 5);
    menu.hide();
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_DOUBLE_EQ(menu.class1->progressView->percent(), 80.0);
    EXPECT_DOUBLE_EQ(menu.class2->progressView->percent(), double(74.6f));
}

}  // namespace
