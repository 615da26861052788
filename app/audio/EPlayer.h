#pragma once

#include "audio/ForwardingPlayer.h"
#include "audio/SoundDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace wm {

// The player of one sound effect: a player that also knows the ID it is registered under, the name of
// its sound, and the object that waits for its end. A released player falls silent at once.
class EPlayer : public QObject, public ForwardingPlayer {
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString soundName READ soundName WRITE setSoundName)

public:
    // A player without sound.
    EPlayer();
    ~EPlayer() override;

    // Null, with the backend's reason in `error`, when no player can be made.
    [[nodiscard]] static std::unique_ptr<EPlayer> fromFile(const QString& path, QString* error = nullptr);
    [[nodiscard]] static std::unique_ptr<EPlayer> fromData(const QByteArray& data, const QString& fileTypeHint,
                                                           QString* error = nullptr);

    [[nodiscard]] QString ID() const { return id_; }
    void setID(const QString& id) { id_ = id; }
    [[nodiscard]] QString soundName() const { return soundName_; }
    void setSoundName(const QString& name) { soundName_ = name; }
    // The player keeps its observer alive.
    [[nodiscard]] std::shared_ptr<QObject> observer() const { return observer_; }
    void setObserver(std::shared_ptr<QObject> observer) { observer_ = std::move(observer); }

    // Told when the sound has played to its end; not owned.
    void setDelegate(SoundDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] SoundDelegate* delegate() const { return delegate_; }

private:
    explicit EPlayer(std::unique_ptr<AudioPlayer> inner);

    QString id_;
    QString soundName_;
    std::shared_ptr<QObject> observer_;
    QPointer<SoundDelegate> delegate_;
};

}  // namespace wm
