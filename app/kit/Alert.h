#pragma once

#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

namespace wm {

// A sheet on a window: a window-modal message box opened with open(), never exec(). The handler gets
// 1000 for the first button, 1001 for the second, and so on; closing by Escape answers the button
// marked as the escape button.
class Alert : public QObject {
    Q_OBJECT

public:
    static constexpr int firstButtonReturn = 1000;
    static constexpr int secondButtonReturn = 1001;

    explicit Alert(QObject* parent = nullptr);
    ~Alert() override;

    QString messageText;
    QString informativeText;
    QString windowTitle;
    QMessageBox::Icon alertStyle = QMessageBox::Warning;
    // Shown at most iconSize x iconSize logical pixels; a larger picture is scaled down.
    QPixmap icon;
    static constexpr int iconSize = 64;
    // Button titles in order; the last of two is Escape.
    QStringList buttons;
    // The index in `buttons` of the default button, which holds the focus when the sheet opens and answers
    // Return wherever the focus is. A sheet whose first button destroys work makes its Cancel the default.
    int defaultButton = 0;

    // Opens the sheet on `window` and calls `handler` once with the answer. The alert deletes itself
    // after the handler has run, and `window` is made active again (where no window manager does it, the
    // keyboard would stay with the closed sheet). Answers false (and does nothing) without a window.
    bool beginSheetModal(QWidget* window, std::function<void(int)> handler);

    // The open box, for tests.
    [[nodiscard]] QMessageBox* box() const { return box_; }

private:
    QPointer<QMessageBox> box_;
};

}  // namespace wm
