#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// Posts the platform's key-window notifications for every window of the application (a window resigning
// key when the focus leaves it, a window becoming key when it gets the focus) and the termination
// notification at quit, unless the program already posts them itself.
class KeyWindowWatcher : public QObject {
    Q_OBJECT
public:
    // Installs the watcher once per process.
    static void install();

private:
    explicit KeyWindowWatcher(QObject* parent);
    void focusChanged(QWindow* now);

    QPointer<QWindow> keyWindow_;
    bool hasKey_ = false;
};
