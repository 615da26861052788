/*
 * Sets up the splash services with recording fakes and lets a test act as the user and the clock.
 * After wire(), calls on the fakes and splash notifications land in one journal, in the order they
 * happened. Tests then call focus(), blur() and advance(), which also deliver queued events, so
 * the journal can be checked straight afterwards.
 */
#pragma once

#include "SplashFakes.h"
#include "SplashScreenPresenter.h"

#include <brevalo/Brevalo.h>

#include <platform/NotificationCenter.h>
#include <platform/TimerService.h>
#include <platform/WindowNotifications.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

namespace brevalo::testing {

// Wires services with fakes on a virtual clock; the tests drive focus through the window notifications
// as the program's windows post them.
struct SplashWorld {
    platform::VirtualTimerService clock;
    Journal journal;
    std::shared_ptr<FakeCatalogue> catalogue = std::make_shared<FakeCatalogue>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // Holds a share of every controller made, so a test can still inspect one after the code under
    // test has let it go.
    std::vector<std::shared_ptr<FakeSplashController>> made;
    QWidget* key = nullptr;
    QStringList opened;
    QObject observerOwner;
    // Read at every splash notification (the presenter's or the facade's on-screen flag).
    std::function<bool()> isShowing;

    // The lambdas capture this object, so it must stay in place and outlive their use. Call it
    // once per world: a second call would add the observers again and double each "post:" entry.
    void wire(Services& services)
    {
        services.timers = &clock;
        services.makeDownloader = [this] { return catalogue; };
        services.makeEventLogger = [this] { return logger; };
        services.makeSplashController = [this](QWidget* window, bool unity) {
            // The window's object name becomes the prefix of its journal entries, so windows need
            // distinct names to be told apart.
            auto fake = std::make_shared<FakeSplashController>(window, window->objectName(), journal);
            if (unity)
                journal.add(window->objectName() + ".unity");
            made.push_back(fake);
            return fake;
        };
        services.makeBanner = [this](QWidget* window) { return std::make_unique<RecordingBanner>(window, journal); };
        services.openUrl = [this](const QUrl& url) { opened.append(url.toString()); };
        services.keyWindow = [this] { return key; };

        auto& center = platform::NotificationCenter::defaultCenter();
        const std::vector<std::pair<const char*, const char*>> names = {
            {ZAVsplashScreenWillShow, "WillShow"},       {ZAVsplashScreenDidShow, "DidShow"},
            {ZAVsplashScreenShowMoreOne, "ShowMoreOne"}, {ZAVsplashScreenDidClose, "DidClose"},
            {ZAVadsVideoDidStart, "VideoDidStart"},      {ZAVadsVideoDidStop, "VideoDidStop"},
            {ZAVclickForVideo, "clickForVideo"}};
        for (const auto& [name, shortName] : names) {
            const QString label = shortName;
            center.addObserver(&observerOwner, name, [this, label](const platform::Notification& n) {
                // Builds entries such as "post:DidShow show=1 object=..." . The flag is read
                // during the notification, which shows whether the state changed before or after
                // the post.
                QString entry = "post:" + label;
                if (isShowing)
                    entry += isShowing() ? " show=1" : " show=0";
                const QVariant object = n.value(QString("object"));
                if (object.isValid())
                    entry += " object=" + object.toString();
                journal.add(entry);
            });
        }
    }

    // Searches from the newest, so a window that was given a second controller yields the current
    // one. Null means none was made for it.
    FakeSplashController* fake(QWidget* window) const
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->window() == window)
                return it->get();
        return nullptr;
    }

    // Repeats the delivery so that work queued by a handler also gets its turn.
    static void flush()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    // The key window is set before the notification, so an observer that asks for it gets the new
    // one.
    void focus(QWidget* window)
    {
        key = window;
        platform::postWindowNotification(platform::NSWindowDidBecomeKeyNotification, window);
        flush();
    }

    void blur(QWidget* window)
    {
        // Clears the key window only if this one held it: after focus(a), focus(b), blur(a), the
        // key window is still b.
        if (key == window)
            key = nullptr;
        platform::postWindowNotification(platform::NSWindowDidResignKeyNotification, window);
        flush();
    }

    // Timers run first, then the events they queued.
    void advance(qint64 ms)
    {
        clock.advance(ms);
        flush();
    }
};

}  // namespace brevalo::testing
