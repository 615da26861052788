#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

extern "C" void wmTestPosterPost(const char* name);

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversSynchronouslyInRegistrationOrder)
{
    NotificationCenter center;
    QObject a, b;
    QStringList calls;
    center.addObserver(&a, "ping", [&](const Notification&) { calls << "a"; });
    center.addObserver(&b, "ping", [&](const Notification&) { calls << "b"; });
    center.addObserver(&a, "other", [&](const Notification&) { calls << "other"; });
    center.post("ping");
    EXPECT_EQ(calls, (QStringList{"a", "b"}));
}

TEST(NotificationCenter, NestedPostsRunInsideTheOuterDelivery)
{
    NotificationCenter center;
    QObject owner;
    QStringList calls;
    center.addObserver(&owner, "outer", [&](const Notification&) {
        calls << "outer-1";
        center.post("inner");
        calls << "outer-2";
    });
    center.addObserver(&owner, "inner", [&](const Notification&) { calls << "inner"; });
    center.post("outer");
    EXPECT_EQ(calls, (QStringList{"outer-1", "inner", "outer-2"}));
}

TEST(NotificationCenter, ObserversChangedDuringAPost)
{
    NotificationCenter center;
    QObject a, b, c;
    QStringList calls;
    center.addObserver(&a, "n", [&](const Notification&) {
        calls << "a";
        center.removeObserver(&b);  // b has not run yet in this post: it must not run
        center.addObserver(&c, "n", [&](const Notification&) { calls << "c"; });
    });
    center.addObserver(&b, "n", [&](const Notification&) { calls << "b"; });
    center.post("n");
    EXPECT_EQ(calls, (QStringList{"a"}));
    calls.clear();
    center.post("n");
    EXPECT_EQ(calls, (QStringList{"a", "c"}));  // c added again by a's second run, which hears only later posts
}

TEST(NotificationCenter, AnObserverMayRemoveItselfWhileRunning)
{
    NotificationCenter center;
    QObject owner;
    int runs = 0;
    center.addObserver(&owner, "once", [&](const Notification&) {
        ++runs;
        center.removeObserver(&owner, "once");
    });
    center.post("once");
    center.post("once");
    EXPECT_EQ(runs, 1);
}

TEST(NotificationCenter, RemovingAnOwnerRemovesEveryName)
{
    NotificationCenter center;
    QObject owner, other;
    int calls = 0;
    center.addObserver(&owner, "x", [&](const Notification&) { ++calls; });
    center.addObserver(&owner, "y", [&](const Notification&) { ++calls; });
    center.addObserver(&other, "x", [&](const Notification&) { calls += 10; });
    center.removeObserver(&owner);
    center.post("x");
    center.post("y");
    EXPECT_EQ(calls, 10);
}

TEST(NotificationCenter, OwnerDestructionRemovesItsObservers)
{
    NotificationCenter center;
    int calls = 0;
    {
        auto owner = std::make_unique<QObject>();
        center.addObserver(owner.get(), "x", [&](const Notification&) { ++calls; });
        center.addObserver(owner.get(), "y", [&](const Notification&) { ++calls; });
    }
    center.post("x");
    center.post("y");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center.observerCount("x"), 0);
}

TEST(NotificationCenter, UserInfoWithABooleanKey)
{
    NotificationCenter center;
    QObject owner;
    QVariant seen;
    center.addObserver(&owner, "updateConstraint", [&](const Notification& n) { seen = n.value(QVariant(true)); });
    center.post("updateConstraint", {{QVariant(true), QVariant(true)}});
    ASSERT_TRUE(seen.isValid());
    EXPECT_EQ(seen.metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(seen.toBool());

    const Notification n{"n", {{QVariant(1), QVariant("one")}, {QVariant(true), QVariant("true")}}};
    EXPECT_EQ(n.value(QVariant(true)).toString(), "true");  // the integer 1 is another key
    EXPECT_FALSE(n.value(QVariant(false)).isValid());
}

TEST(NotificationCenter, OneDefaultCentreForEveryLibraryOfTheProcess)
{
    QObject owner;
    QString heard;
    NotificationCenter::defaultCenter().addObserver(
        &owner, "fromLibrary", [&](const Notification& n) { heard = n.value(QVariant(true)).toString(); });
    wmTestPosterPost("fromLibrary");
    EXPECT_EQ(heard, "from the library");
}
