#pragma once

#include "shell/SettingsLock.h"

#include <QObject>
#include <QString>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace wm {

// One running program per settings file. The copy that writes the file holds the exclusive lock beside it
// (`SettingsLock`, on the file's real path) and listens on a local socket (owner only) in the user's
// runtime folder, or, when that folder is missing or not the user's alone, in a folder of the user's own
// beside the settings. A later start asks the writer to reopen its window and steps aside; one that can
// reach no writer of its own user while the lock is held prints one line naming the file and its lock and
// steps aside too, never writing it. Where no lock can be taken and none is held, the start runs and
// never writes the file (`writeRefusal`).
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& settingsFilePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The settings file with every link and "." or ".." resolved, also before it exists. Where a link
    // leads to nothing or to what is not a regular file (a device, a pipe, a folder), the file's own name
    // in its resolved folder: nothing is ever made beside what such a link points to.
    [[nodiscard]] static QString realSettingsPath(const QString& settingsFilePath);
    // The lock beside the settings file's real path.
    [[nodiscard]] static QString lockPath(const QString& settingsFilePath);
    // The socket's full path for a settings file, for the present user; empty when the user has no folder
    // of their own for it.
    [[nodiscard]] static QString serverPath(const QString& settingsFilePath);

    // True when this process is the one copy for its settings file (it holds the lock and listens from
    // now on); false when it must end: another copy was asked to reopen its window, or another copy holds
    // the file and cannot be reached. A copy that runs without the lock has the standard settings store
    // refuse every write, when the file is the standard store's.
    [[nodiscard]] bool claim();
    // After a claim: empty when this copy holds the lock or no lock can be made at all; otherwise why it
    // runs without it and must never write the settings file.
    [[nodiscard]] QString writeRefusal() const { return writeRefusal_; }

    // The user whose program may be asked for its window: this process's user unless set otherwise.
    void setTrustedUser(uid_t user) { user_ = user; }

signals:
    // Another start asked for the window.
    void reopenRequested();

private:
    bool handOver() const;
    void listen();
    void accept();
    void readRequest(QLocalSocket* socket);

    QString realPath_;  // the settings file's, resolved once
    uid_t user_;
    SettingsLock lock_;
    QString writeRefusal_;
    QLocalServer* server_ = nullptr;
};

}  // namespace wm
