#include <platform/MainQueue.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using platform::MainQueue;

TEST(MainQueue, AsyncNeverRunsInsideTheCall)
{
    bool ran = false;
    MainQueue::async([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
}

TEST(MainQueue, KeepsFirstInFirstOutOrderAlsoFromOtherThreads)
{
    std::vector<int> order;
    for (int i = 0; i < 50; ++i)
        MainQueue::async([&order, i] { order.push_back(i); });
    std::unique_ptr<QThread> worker(
        QThread::create([&order] { MainQueue::async([&order] { order.push_back(1000); }); }));
    worker->start();
    worker->wait();
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == size_t(51); }, 5000)) << order.size();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_EQ(order.back(), 1000);
}

TEST(MainQueue, AfterRunsOnTheGuiThreadLater)
{
    QThread* ranOn = nullptr;
    std::unique_ptr<QThread> worker(
        QThread::create([&ranOn] { MainQueue::after(10, [&ranOn] { ranOn = QThread::currentThread(); }); }));
    worker->start();
    worker->wait();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn != nullptr; }, 5000));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}
