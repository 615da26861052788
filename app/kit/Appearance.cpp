/*
 * Supplies the windows' dark palette and a way to keep a view filling its parent without a layout.
 * pinToParentEdges() creates a helper object owned by the view, which sizes the view at once and
 * then again at each resize of the parent, seen through an event filter.
 */
#include "kit/Appearance.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace wm {

namespace {

class EdgePin : public QObject {
public:
    EdgePin(QWidget* view, QWidget* parent) : QObject(view), view_(view)
    {
        parent->installEventFilter(this);
        view->setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the view has moved to another parent, resizes of the old one leave it alone.
        if (event->type() == QEvent::Resize && view_ && watched == view_->parentWidget())
            view_->setGeometry(view_->parentWidget()->rect());
        // Passing the event on lets the parent still handle its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> view_;
};

}  // namespace

QPalette vibrantDarkPalette()
{
    QPalette palette;
    const QColor window(40, 39, 46);
    const QColor base(30, 29, 36);
    const QColor button(58, 56, 66);
    const QColor ink = kLightInk;
    const QColor accent(59, 153, 252);
    const QColor muted(130, 128, 140);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, ink);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(78, 76, 88));
    palette.setColor(QPalette::Midlight, QColor(68, 66, 78));
    palette.setColor(QPalette::Mid, QColor(48, 47, 56));
    palette.setColor(QPalette::Dark, QColor(24, 23, 29));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent);
    // setColor() without a group fills every colour group, so these disabled colours must come
    // after the calls above, which would otherwise overwrite them with the normal ink.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, muted);
    return palette;
}

void pinToParentEdges(QWidget* view, QWidget* parent)
{
    if (view && parent)
        new EdgePin(view, parent);
}

}  // namespace wm
