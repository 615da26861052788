/*
 * Checks the one object behind QXData::shared(): its starting values, the notification posted on
 * assignments of the state, and the limits of the percentage-to-grade table. The tests share that
 * instance and nothing resets it between them, so the check of the initial values has to run
 * before the test that leaves the state at StateApp::test.
 */
#include "state/QXData.h"

#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wm;

TEST(QXData, AFreshSharedStateHasTheInitialValues)
{
    const QXData& data = QXData::shared();
    EXPECT_EQ(data.stateApp(), StateApp::firstScene);
    EXPECT_TRUE(data.levelName.isEmpty());
    EXPECT_TRUE(data.recommendLevel.isEmpty());
    EXPECT_EQ(data.firstTestID, "FirstTest");
    EXPECT_EQ(data.numberOfClass, 0);
    EXPECT_EQ(data.numberQuestion, 0);
    EXPECT_EQ(data.tabViewController, nullptr);
    EXPECT_EQ(data.menuViewController, nullptr);
    EXPECT_EQ(data.classMenuViewController, nullptr);
    EXPECT_EQ(data.levelsTestViewController, nullptr);
    EXPECT_EQ(&QXData::shared(), &data);
}

TEST(QXData, EveryAssignmentOfTheStatePostsSynchronously)
{
    QObject owner;
    std::vector<StateApp> seen;
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, "updateIconToolbar",
        [&](const platform::Notification&) { seen.push_back(QXData::shared().stateApp()); });
    QXData::shared().setStateApp(StateApp::menu);
    ASSERT_EQ(seen.size(), 1u);  // delivered before the assignment returned, with the new value
    // Assigning the value already held must post too, which is why three assignments give three
    // entries, menu twice among them.
    QXData::shared().setStateApp(StateApp::menu);
    QXData::shared().setStateApp(StateApp::test);
    EXPECT_EQ(seen, (std::vector<StateApp>{StateApp::menu, StateApp::menu, StateApp::test}));
}

TEST(QXData, GradeTable)
{
    struct Row {
        float percent;
        const char* grade;
    };
    // Lower bounds are inclusive: 90 is an A and 89.99 a B. Zero is not an F but "-", like
    // negatives, values above 100, NaN and infinity.
    const Row rows[] = {
        {100.0f, "A"},
        {90.0f, "A"},
        {89.99f, "B"},
        {80.0f, "B"},
        {70.0f, "C"},
        {60.0f, "D"},
        {59.99f, "F"},
        {0.5f, "F"},
        {0.0f, "-"},
        {-1.0f, "-"},
        {100.01f, "-"},
        {std::numeric_limits<float>::quiet_NaN(), "-"},
        {std::numeric_limits<float>::infinity(), "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.percent);
        EXPECT_EQ(QXData::shared().grade(row.percent), row.grade);
    }
}
