/*
 * Replaces the controller, catalogue, logger and banner with recorders. Most setters keep the last
 * value in a public field and add a line to the journal, so a test can check either the final
 * state or the sequence of calls. Controller lines read "name.what=value" and banner lines
 * "banner.name.what=value". The journal is held by reference and must outlive the fakes that write
 * to it.
 */
#pragma once

// Fakes of the parts the splash presenter and the facade drive: each records what it was told in one
// shared journal, so that tests can check the order of calls across windows and notifications.

#include "Services.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <mutex>
#include <ostream>

namespace brevalo::testing {

// Plain text lines make a whole sequence comparable with one expected list. Clearing it between
// steps limits a check to what the next step causes.
struct Journal {
    QStringList entries;
    void add(const QString& entry) { entries.append(entry); }
    // Entries that start with `prefix`, in order.
    [[nodiscard]] QStringList with(const QString& prefix) const
    {
        QStringList out;
        for (const QString& e : entries)
            if (e.startsWith(prefix))
                out.append(e);
        return out;
    }
    void clear() { entries.clear(); }
};

// Shows nothing on screen. It keeps a simple model of which screen would be visible in `screen`
// and never calls its output by itself; a test does that through output() to imitate a click or
// the end of a clip.
class FakeSplashController : public SplashScreenControlling {
public:
    FakeSplashController(QWidget* window, QString name, Journal& journal)
        : window_(window), name_(std::move(name)), journal_(journal)
    {
    }

    QWidget* window() const override { return window_; }
    // Kept as a plain pointer without ownership, and not journalled.
    void setOutput(SplashScreenControllerProtocolOutput* output) override { output_ = output; }
    SplashScreenControllerProtocolOutput* output() const { return output_; }

    void setTopInset(double v) override { topInset = v, log("topInset", v); }
    // An image is journalled just as "set" or "none"; compare the field to check which picture it
    // was.
    void setIcon(const QImage& v) override { icon = v, log("icon", v.isNull() ? "none" : "set"); }
    // QColor::name() gives "#rrggbb" without the alpha part, so a difference in transparency shows
    // only in the field.
    void setTextColor(const QColor& v) override { textColor = v, log("textColor", v.name()); }
    void setBackgroundColor(const QColor& v) override { backgroundColor = v, log("backgroundColor", v.name()); }
    void setBackgroundImage(const QImage& v) override
    {
        backgroundImage = v, log("backgroundImage", v.isNull() ? "none" : "set");
    }
    void setBackgroundImageScaling(unsigned v) override { scaling = v, log("scaling", v); }
    void setTimerTextColor(const QColor& v) override { timerTextColor = v, log("timerTextColor", v.name()); }
    void setTimerBackgroundColor(const QColor& v) override
    {
        timerBackgroundColor = v, log("timerBackgroundColor", v.name());
    }
    void setTimerBorderColor(const QColor& v) override { timerBorderColor = v, log("timerBorderColor", v.name()); }
    void setTimerProgressColor(const QColor& v) override
    {
        timerProgressColor = v, log("timerProgressColor", v.name());
    }
    void setTimerBorderWidth(double v) override { timerBorderWidth = v, log("timerBorderWidth", v); }
    void setTimerProgressWidth(double v) override { timerProgressWidth = v, log("timerProgressWidth", v); }
    void setHiddenIcon(bool v) override { hiddenIcon = v, log("hiddenIcon", v); }
    void setHiddenIconAfterVideo(bool v) override { hiddenIconAfterVideo = v, log("hiddenIconAfterVideo", v); }
    void setHiddenIconBeforeVideo(bool v) override { hiddenIconBeforeVideo = v, log("hiddenIconBeforeVideo", v); }
    void setHiddenBackgroundImage(bool v) override { hiddenBackgroundImage = v, log("hiddenBackgroundImage", v); }
    void setHiddenBackgroundImageAfterVideo(bool v) override
    {
        hiddenBackgroundImageAfterVideo = v, log("hiddenBackgroundImageAfterVideo", v);
    }
    void setHiddenBackgroundImageBeforeVideo(bool v) override
    {
        hiddenBackgroundImageBeforeVideo = v, log("hiddenBackgroundImageBeforeVideo", v);
    }

    // Both ends go into one entry, for example "main.startTimerView=0-5". No time is counted here.
    void startTimerViewFromSec(int from, int to) override { log("startTimerView", QString("%1-%2").arg(from).arg(to)); }
    void startVideoTimerViewFromSec(int from, int to) override
    {
        log("startVideoTimerView", QString("%1-%2").arg(from).arg(to));
    }
    void showStartScreen() override { screen = "start", log("showStartScreen"); }
    void showVideo() override { screen = "video", log("showVideo"); }
    // Asking for the end screen while a clip is playing leaves the video up with a way to close
    // it: "video" becomes "video+close". A second call, or a first one with `playing` false, gives
    // "end".
    void showEndScreen() override
    {
        screen = screen == "video" && playing ? "video+close" : "end", log("showEndScreen");
    }
    void hide() override { screen = "hidden", log("hide"); }
    // Journalled only; `screen` keeps its value, so hiding and removal can be told apart.
    void removeFromWindow() override { log("removeFromWindow"); }
    void pauseShow() override { log("pauseShow"); }
    void continueShow() override { log("continueShow"); }
    void pauseShowVideo() override { log("pauseShowVideo"); }
    void continueShowVideo() override { log("continueShowVideo"); }
    // The two timer texts and the interstitial address are stored without a journal entry, so an
    // expected list of entries must not include them.
    void setTimerText(const QString& v) override { timerText = v; }
    void setVideoTimerText(const QString& v) override { videoTimerText = v; }
    void setVideoUrl(const QUrl& v) override { videoUrl = v, log("videoUrl", v.toString()); }
    void setInterstitialUrl(const QUrl& v) override { interstitialUrl = v; }
    void setMuted(bool v) override { muted = v, log("muted", v); }

    QString name() const { return name_; }

    // Starting values such as -1, 99 and "none" show that a setter has not been called, even where
    // 0 would be a real setting. The bool fields start as false, so for them only the journal
    // shows a call that passed false.
    double topInset = -1;
    QImage icon, backgroundImage;
    QColor textColor, backgroundColor, timerTextColor, timerBackgroundColor, timerBorderColor, timerProgressColor;
    unsigned scaling = 99;
    double timerBorderWidth = -1, timerProgressWidth = -1;
    bool hiddenIcon = false, hiddenIconAfterVideo = false, hiddenIconBeforeVideo = false;
    bool hiddenBackgroundImage = false, hiddenBackgroundImageAfterVideo = false,
         hiddenBackgroundImageBeforeVideo = false;
    QString screen = "none";
    // No method here changes this; a test sets it to false to say that the clip is over.
    bool playing = true;
    QString timerText, videoTimerText;
    QUrl videoUrl, interstitialUrl;
    bool muted = false;

private:
    // A call without a value leaves an invalid QVariant and gives "main.hide", while false is a
    // valid value and gives "main.muted=false".
    void log(const char* what, const QVariant& value = {})
    {
        // All parts go into one arg() call, which fills the markers in a single pass, so a "%2F"
        // inside an address is not taken for a marker.
        journal_.add(value.isValid() ? QString("%1.%2=%3").arg(name_, what, value.toString())
                                     : QString("%1.%2").arg(name_, what));
    }

    // Becomes null when the widget is destroyed, and window() then returns null. The name is a
    // copy, so journalling still works after that.
    QPointer<QWidget> window_;
    QString name_;
    Journal& journal_;
    SplashScreenControllerProtocolOutput* output_ = nullptr;
};

// Answers from fields that the test fills in. Asking for a download just raises a counter; nothing
// is fetched and the addresses do not change.
class FakeCatalogue : public AdsDownloading {
public:
    void downloadVideo() override { ++downloads; }
    QUrl videoURL() const override { return video; }
    QUrl linkVideoURL() const override { return link; }
    QUrl interstitialVideoURL() const override { return interstitial; }
    QVariantMap videoInfo() const override { return info; }
    // Gives the same name for any path and notes the question, with " web" added for web links.
    // The lock lets this be called from a worker thread; a test that reads askedPaths or changes
    // appName meanwhile should hold the same mutex.
    QString appNameFromMarketLink(const QString& path, bool isWeb) override
    {
        std::lock_guard lock(mutex);
        askedPaths.append(path + (isWeb ? " web" : ""));
        return appName;
    }

    int downloads = 0;
    QUrl video, link, interstitial;
    QVariantMap info;
    QString appName = "Default App";
    std::mutex mutex;
    QStringList askedPaths;
};

// Keeps reported addresses in call order, duplicates included, and apart from the journal, so
// their order relative to splash events is not recorded.
class RecordingLogger : public AdsEventLogging {
public:
    void logEventWithURL(const QUrl& url) override { urls.append(url.toString()); }
    QStringList urls;
};

// The maker hands the banner over entirely, so its journal lines are what a test can still read
// once the owner has destroyed it.
class RecordingBanner : public BannerControlling {
public:
    // The window must not be null here, since its name is read at once for the "create" entry.
    RecordingBanner(QWidget* window, Journal& journal) : window_(window), journal_(journal)
    {
        journal_.add(QString("banner.%1.create").arg(window->objectName()));
    }
    QWidget* window() const override { return window_; }
    void setHeight(double v) override { height = v, log("height", v); }
    void setBottomInset(double v) override { bottomInset = v, log("bottomInset", v); }
    void setCenterXInset(double v) override { centerXInset = v, log("centerXInset", v); }
    double height = -1, bottomInset = -1, centerXInset = -1;

private:
    void log(const char* what, double v)
    {
        // The name is looked up at each call, unlike in the splash controller. Once the window is
        // gone the entry reads "banner.?.height=50".
        journal_.add(QString("banner.%1.%2=%3").arg(window_ ? window_->objectName() : "?", what).arg(v));
    }
    QPointer<QWidget> window_;
    Journal& journal_;
};

}  // namespace brevalo::testing

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
