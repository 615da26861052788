#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace wm {

// One running program per user and settings file: the first start listens on a local socket in the
// user's runtime folder (owner only); a later start asks it to reopen its window and steps aside. A
// socket left by a killed program does not stand in the way.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& settingsFilePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The standard settings file of the program, worked out without opening it.
    [[nodiscard]] static QString standardSettingsFilePath();
    // The socket's full path for a settings file, for the present user.
    [[nodiscard]] static QString serverPath(const QString& settingsFilePath);

    // True when this process is the one instance and listens from now on; false when another instance
    // runs and was asked to reopen its window.
    [[nodiscard]] bool claim();

signals:
    // Another start asked for the window.
    void reopenRequested();

private:
    void accept();
    void readRequest(QLocalSocket* socket);

    QString path_;
    QLocalServer* server_ = nullptr;
};

}  // namespace wm
