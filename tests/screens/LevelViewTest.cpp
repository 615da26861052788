#include "AudioTestSupport.h"
#include "ScreensTestSupport.h"

#include <controls/ProgressBar.h>
#include <screens/LevelView.h>
#include <state/DataCollection.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

using namespace wm;

namespace {

class ModeTile : public ::testing::Test {
protected:
    void SetUp() override { screenstest::freshStore(); }

    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    platform::VirtualTimerService clock;
    LevelView tile;
};

struct AverageRow {
    const char* name;
    QList<float> scores;
    const char* text;
    const char* console;
};

TEST_F(ModeTile, ShowsTheCeilingOfTheFloatAverageAndPrintsTheBarValue)
{
    const AverageRow rows[] = {
        {"five zeros", {0, 0, 0, 0, 0}, "0 %", "0.0"},
        {"100 and 50", {100, 50, 0, 0, 0}, "30 %", "30.0"},
        {"80 and 74.6", {80, 74.6f, 0, 0, 0}, "31 %", "30.920001983642578"},
        {"61", {61, 0, 0, 0, 0}, "13 %", "12.199999809265137"},
        {"five 100", {100, 100, 100, 100, 100}, "100 %", "100.0"},
        {"a short list still divides by 5", {50}, "10 %", "10.0"},
    };
    for (const AverageRow& row : rows) {
        SCOPED_TRACE(row.name);
        DataCollection::instance().levels[QStringLiteral("Medium")] = row.scores;
        audiotest::StdoutCapture out;
        tile.setText(QStringLiteral("Medium"));
        EXPECT_EQ(out.text(), QByteArray("progressLevel.value = ") + row.console + '\n');
        EXPECT_EQ(tile.levelNameLabel->text(), QStringLiteral("Medium"));
        EXPECT_FALSE(tile.levelImage->pixmap().isNull());
        EXPECT_EQ(tile.progressPercentLevel->text(), QString::fromLatin1(row.text));
        EXPECT_TRUE(tile.progressLevel->colorFlag());
        EXPECT_EQ(tile.progressLevel->bandColor(), ProgressBar::kBlue);
        EXPECT_TRUE(tile.progressLevel->hasTimer());
        EXPECT_EQ(tile.progressLevel->percent(), -1);
    }
}

TEST_F(ModeTile, AMixedAverageIsBlueAndItsBarRunsToTheValue)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {100, 50, 0, 0, 0};
    tile.progressLevel->setTimerService(clock);
    tile.setText(QStringLiteral("Easy"));
    EXPECT_DOUBLE_EQ(tile.progressLevel->value(), 30.0);
    EXPECT_EQ(tile.progressLevel->bandColor(), ProgressBar::kBlue);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    screenstest::runBar(tile.progressLevel, clock);
    EXPECT_FALSE(tile.progressLevel->hasTimer());
    EXPECT_GE(tile.progressLevel->percent(), 30.0);
}

TEST_F(ModeTile, AModeWithoutScoresGetsNameAndPictureOnly)
{
    DataCollection::instance().levels[QStringLiteral("Hard")] = {80, 0, 0, 0, 0};
    tile.setText(QStringLiteral("Hard"));
    const double value = tile.progressLevel->value();
    DataCollection::instance().levels.remove(QStringLiteral("Hard"));
    tile.levelNameLabel->setText(QString());
    tile.levelImage->clear();

    audiotest::StdoutCapture out;
    tile.setText(QStringLiteral("Hard"));
    EXPECT_EQ(tile.levelNameLabel->text(), QStringLiteral("Hard"));
    EXPECT_FALSE(tile.levelImage->pixmap().isNull());
    EXPECT_EQ(tile.progressPercentLevel->text(), QStringLiteral("16 %"));
    EXPECT_EQ(tile.progressLevel->value(), value);
    EXPECT_TRUE(out.text().isEmpty());
}

TEST_F(ModeTile, NoTextLeavesTheTileAsItWas)
{
    audiotest::StdoutCapture out;
    tile.setText(std::nullopt);
    EXPECT_TRUE(tile.levelNameLabel->text().isEmpty());
    EXPECT_TRUE(tile.levelImage->pixmap().isNull());
    EXPECT_FALSE(tile.progressLevel->hasTimer());
    EXPECT_TRUE(out.text().isEmpty());
}

TEST_F(ModeTile, TheSameTextTwiceReloadsTwice)
{
    audiotest::StdoutCapture out;
    tile.setText(QStringLiteral("Easy"));
    tile.setText(QStringLiteral("Easy"));
    EXPECT_EQ(out.text(), QByteArray("progressLevel.value = 0.0\nprogressLevel.value = 0.0\n"));
}

TEST_F(ModeTile, HidingTheTileLetsARunningBarStandAtItsValue)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {100, 100, 0, 0, 0};
    tile.progressLevel->setTimerService(clock);
    tile.show();
    tile.setText(QStringLiteral("Easy"));
    ASSERT_TRUE(tile.progressLevel->hasTimer());
    tile.hide();
    EXPECT_FALSE(tile.progressLevel->hasTimer());
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_DOUBLE_EQ(tile.progressLevel->percent(), 40.0);
}

TEST_F(ModeTile, ColourAndCornerRadiusReachTheLayerOnlyWhenBacked)
{
    tile.setColor(QColor(10, 20, 30));
    tile.setCornerRadius(8);
    EXPECT_FALSE(tile.layer().backgroundColor().has_value());
    EXPECT_EQ(tile.layer().cornerRadius(), 0);
    EXPECT_EQ(tile.color(), QColor(10, 20, 30));
    EXPECT_EQ(tile.cornerRadius(), 8);
}

TEST(ShortestDecimal, WritesTheShortestRoundTripWithAPointAfterWholeNumbers)
{
    EXPECT_EQ(shortestDecimal(20.0), QStringLiteral("20.0"));
    EXPECT_EQ(shortestDecimal(0.0), QStringLiteral("0.0"));
    EXPECT_EQ(shortestDecimal(modeAverage({80, 74.6f, 0, 0, 0})), QStringLiteral("30.920001983642578"));
    EXPECT_EQ(shortestDecimal(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(modeAverageText(12.2), QStringLiteral("13 %"));
    EXPECT_EQ(modeAverageText(20.0), QStringLiteral("20 %"));
}

}  // namespace
