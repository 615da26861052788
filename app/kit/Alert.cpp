#include "kit/Alert.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

namespace wm {

namespace {

// A picture larger than an alert icon is brought down to it, smoothly, sharp on the window's screen.
QPixmap iconForSheet(const QPixmap& picture, qreal pixelRatio)
{
    const QSizeF logical = picture.deviceIndependentSize();
    if (logical.width() <= Alert::iconSize && logical.height() <= Alert::iconSize)
        return picture;
    QPixmap scaled = picture.scaled(QSize(Alert::iconSize, Alert::iconSize) * pixelRatio, Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(pixelRatio);
    return scaled;
}

}  // namespace

Alert::Alert(QObject* parent) : QObject(parent) {}

Alert::~Alert()
{
    if (box_)
        box_->deleteLater();
}

bool Alert::beginSheetModal(QWidget* window, std::function<void(int)> handler)
{
    if (!window)
        return false;
    auto* box = new QMessageBox(window);
    box_ = box;
    box->setWindowModality(Qt::WindowModal);
    // A sheet wears its window's appearance (the dark one on the main window).
    box->setAttribute(Qt::WA_WindowPropagation);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setIcon(alertStyle);
    if (!icon.isNull())
        box->setIconPixmap(iconForSheet(icon, window->devicePixelRatioF()));
    box->setWindowTitle(windowTitle);
    box->setTextFormat(Qt::PlainText);
    box->setText(messageText);
    if (!informativeText.isEmpty())
        box->setInformativeText(informativeText);
    const QStringList titles = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    QList<QPushButton*> added;
    for (const QString& title : titles)
        added.append(box->addButton(title, added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    // Return presses the default button only: a button that has the focus does not take it over.
    for (QPushButton* button : std::as_const(added))
        button->setAutoDefault(false);
    QPushButton* chosen = added.value(defaultButton, added.first());
    box->setDefaultButton(chosen);
    box->setEscapeButton(added.size() > 1 ? added.at(1) : added.first());
    auto answered = std::make_shared<bool>(false);
    connect(box, &QMessageBox::buttonClicked, this, [this, added, handler, answered](QAbstractButton* button) {
        if (*answered)
            return;
        *answered = true;
        const auto index = added.indexOf(static_cast<QPushButton*>(button));
        if (handler)
            handler(firstButtonReturn + (index < 0 ? 1 : int(index)));
        deleteLater();
    });
    // Once the sheet has gone, its window takes the keyboard back.
    connect(box, &QDialog::finished, window, [window] {
        if (window->isVisible())
            window->window()->activateWindow();
    });
    box->open();
    chosen->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace wm
