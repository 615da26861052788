#include "audio/QtAudioBackend.h"

#include "audio/WaveHeader.h"

#include <platform/FirstFrame.h>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace wm {

namespace {

// Qt objects are let go through the event loop: a player may be dropped from inside one of their own
// signals.
void dispose(QObject* object)
{
    if (QCoreApplication::instance())
        object->deleteLater();
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

class QtEffectPlayer final : public AudioPlayer {
public:
    explicit QtEffectPlayer(const QString& path) : path_(path), effect_(new QSoundEffect)
    {
        effect_->setSource(QUrl::fromLocalFile(path));
        playingWatch_ =
            QObject::connect(effect_, &QSoundEffect::playingChanged, effect_, [this] { onPlayingChanged(); });
        statusWatch_ = QObject::connect(effect_, &QSoundEffect::statusChanged, effect_, [this] {
            if (effect_->status() == QSoundEffect::Error)
                playing_ = false;
        });
    }

    ~QtEffectPlayer() override
    {
        QObject::disconnect(playingWatch_);
        QObject::disconnect(statusWatch_);
        effect_->stop();
        dispose(effect_);
    }

    [[nodiscard]] QString filePath() const override { return path_; }
    [[nodiscard]] float volume() const override { return volume_; }
    void setNumberOfLoops(int loops) override { loops_ = loops; }
    [[nodiscard]] int numberOfLoops() const override { return loops_; }
    bool prepareToPlay() override { return effect_->status() != QSoundEffect::Error; }

    bool play() override
    {
        if (!QtAudioBackend::hasOutputDevice() || effect_->status() == QSoundEffect::Error) {
            playing_ = false;
            return false;
        }
        stopping_ = false;
        effect_->setLoopCount(loops_ < 0 ? int(QSoundEffect::Infinite) : loops_ + 1);
        playing_ = true;
        effect_->play();
        return true;
    }

    // An effect cannot hold its place; pausing ends it like a stop.
    void pause() override { stop(); }

    void stop() override
    {
        stopping_ = true;
        playing_ = false;
        effect_->stop();
    }

    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] double currentTime() const override { return 0.0; }

protected:
    void applyVolume(float volume) override
    {
        volume_ = volume;
        effect_->setVolume(volume);
    }

private:
    void onPlayingChanged()
    {
        if (effect_->isPlaying() || !playing_ || stopping_)
            return;
        playing_ = false;
        reportFinish(true);
    }

    QString path_;
    QSoundEffect* effect_;
    QMetaObject::Connection playingWatch_;
    QMetaObject::Connection statusWatch_;
    float volume_ = 1.0f;
    int loops_ = 0;
    bool playing_ = false;
    bool stopping_ = false;
};

class QtMediaFilePlayer;

// Holds back the making of media players (the first one loads and starts the whole media framework, a
// matter of tens of milliseconds, and of half a second on a first run) until the first window has been
// painted, or a second has gone by without one.
class FirstFrameGate {
public:
    static FirstFrameGate& shared()
    {
        static auto* gate = new FirstFrameGate;
        return *gate;
    }

    void close()
    {
        if (closed_ || opened_ || !QCoreApplication::instance())
            return;
        closed_ = true;
        platform::FirstFrame::hold();
        platform::FirstFrame::after([this] { open(); });
    }

    // True when `player` has to wait; it is then made once the gate opens.
    bool holdBack(QtMediaFilePlayer* player)
    {
        if (!closed_)
            return false;
        waiting_.append(player);
        return true;
    }

    void forget(QtMediaFilePlayer* player) { waiting_.removeAll(player); }

private:
    void open();

    QList<QtMediaFilePlayer*> waiting_;
    bool closed_ = false;
    bool opened_ = false;
};

class QtMediaFilePlayer final : public AudioPlayer {
public:
    explicit QtMediaFilePlayer(const QString& path) : path_(path)
    {
        if (!FirstFrameGate::shared().holdBack(this))
            makePlayer();
    }

    ~QtMediaFilePlayer() override
    {
        if (!player_) {
            FirstFrameGate::shared().forget(this);
            return;
        }
        QObject::disconnect(statusWatch_);
        QObject::disconnect(errorWatch_);
        player_->stop();
        dispose(player_);
    }

    // Makes the Qt player and brings it to the state asked for so far.
    void makePlayer()
    {
        if (player_)
            return;
        player_ = new QMediaPlayer;
        output_ = new QAudioOutput(player_);
        player_->setAudioOutput(output_);
        player_->setSource(QUrl::fromLocalFile(path_));
        statusWatch_ = QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_,
                                        [this](QMediaPlayer::MediaStatus status) {
                                            if (status != QMediaPlayer::EndOfMedia || !playing_ || stopping_)
                                                return;
                                            playing_ = false;
                                            reportFinish(true);
                                        });
        errorWatch_ = QObject::connect(player_, &QMediaPlayer::errorOccurred, player_, [this] { playing_ = false; });
        setNumberOfLoops(loops_);
        output_->setVolume(volume_);
        if (playing_)
            (void)play();
    }

    [[nodiscard]] QString filePath() const override { return path_; }
    [[nodiscard]] float volume() const override { return volume_; }

    void setNumberOfLoops(int loops) override
    {
        loops_ = loops;
        if (player_)
            player_->setLoops(loops < 0 ? int(QMediaPlayer::Infinite) : loops + 1);
    }

    [[nodiscard]] int numberOfLoops() const override { return loops_; }
    bool prepareToPlay() override { return !player_ || player_->error() == QMediaPlayer::NoError; }

    // A player still held back starts once it is made; like a file that turns out unplayable, missing
    // output then ends it.
    bool play() override
    {
        stopping_ = false;
        if (!player_) {
            playing_ = true;
            return true;
        }
        if (!QtAudioBackend::hasOutputDevice() || player_->error() != QMediaPlayer::NoError) {
            playing_ = false;
            return false;
        }
        playing_ = true;
        player_->play();
        return true;
    }

    void pause() override
    {
        playing_ = false;
        if (player_)
            player_->pause();
    }

    void stop() override
    {
        stopping_ = true;
        playing_ = false;
        if (player_)
            player_->stop();
    }

    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] double currentTime() const override { return player_ ? double(player_->position()) / 1000.0 : 0.0; }

protected:
    void applyVolume(float volume) override
    {
        volume_ = volume;
        if (output_)
            output_->setVolume(volume);
    }

private:
    QString path_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QMetaObject::Connection statusWatch_;
    QMetaObject::Connection errorWatch_;
    float volume_ = 1.0f;
    int loops_ = 0;
    bool playing_ = false;
    bool stopping_ = false;
};

void FirstFrameGate::open()
{
    if (opened_)
        return;
    opened_ = true;
    closed_ = false;
    const QList<QtMediaFilePlayer*> players = std::exchange(waiting_, {});
    for (QtMediaFilePlayer* player : players)
        player->makePlayer();
}

bool looksLikeMpeg4(QFile& file)
{
    char head[8];
    return file.seek(0) && file.read(head, sizeof head) == sizeof head && std::memcmp(head + 4, "ftyp", 4) == 0;
}

}  // namespace

QtAudioBackend::QtAudioBackend()
{
    selectMediaBackend();
}

void QtAudioBackend::holdMediaPlayersUntilFirstFrame()
{
    FirstFrameGate::shared().close();
}

namespace {

const QString kNoDeviceWarning = QStringLiteral("No audio device detected");
QtMessageHandler nextMessageHandler = nullptr;

// Qt's media framework warns once for every sound it cannot play for want of a device; the console keeps
// the first warning of the run.
void printNoDeviceWarningOnce(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static std::atomic_bool printed{false};
    if (message == kNoDeviceWarning && printed.exchange(true))
        return;
    nextMessageHandler(type, context, message);
}

}  // namespace

void QtAudioBackend::selectMediaBackend()
{
    static std::once_flag filtered;
    std::call_once(filtered, [] { nextMessageHandler = qInstallMessageHandler(printNoDeviceWarningOnce); });
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // Without a sound server GStreamer's automatic sink falls through to JACK, whose client library keeps a
    // lock in shared memory; a process killed while holding it makes every later start hang there. The
    // sound servers and ALSA are still tried; JACK only when asked for by name.
    if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
        qputenv("GST_PLUGIN_FEATURE_RANK", "jackaudiosink:NONE");
}

bool QtAudioBackend::hasOutputDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

std::unique_ptr<AudioPlayer> QtAudioBackend::openFile(const QString& path, AudioUse use, QString* error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot open the file"));
        return nullptr;
    }
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("wav")) {
        const auto format = readWaveFormat(file);
        if (!format || format->dataBytes == 0) {
            fail(error, QStringLiteral("not a WAVE file with sound data"));
            return nullptr;
        }
        if (use == AudioUse::effect) {
            if (!isPlayablePcm16(*format)) {
                fail(error, QStringLiteral("an effect must be 16-bit PCM"));
                return nullptr;
            }
            return std::make_unique<QtEffectPlayer>(path);
        }
        return std::make_unique<QtMediaFilePlayer>(path);
    }
    if ((ext == QLatin1String("m4a") || ext == QLatin1String("mp4")) && !looksLikeMpeg4(file)) {
        fail(error, QStringLiteral("not an MPEG-4 audio file"));
        return nullptr;
    }
    if (file.size() == 0) {
        fail(error, QStringLiteral("empty file"));
        return nullptr;
    }
    return std::make_unique<QtMediaFilePlayer>(path);
}

}  // namespace wm
