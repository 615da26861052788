#include "controls/FocusRing.h"

#include "controls/Painting.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace wm {

namespace {

constexpr qreal kRingWidth = 3;
constexpr qreal kInnerWidth = 1;

// The ring over a control that draws none: hidden until the control takes the focus, raised above the
// control's other children whenever it shows.
class FocusRingView : public QWidget {
public:
    FocusRingView(QWidget* control, qreal radius) : QWidget(control), radius_(radius)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        setVisible(control->hasFocus());
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(control->rect());
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            setVisible(control->hasFocus());
            if (isVisible())
                raise();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), radius_);
    }

private:
    qreal radius_;
};

}  // namespace

QColor focusRingColor()
{
    return {236, 234, 242};
}

QColor focusRingInnerColor()
{
    return {24, 23, 29};
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    drawFocusRing(painter, rect, radius, focusRingColor(), kRingWidth);
    // A dark line inside the band keeps the ring apart from a light face (a word tile, a bright button).
    drawFocusRing(painter, rect.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth),
                  qMax<qreal>(radius - kRingWidth, 0), focusRingInnerColor(), kInnerWidth);
}

void showFocusRing(QWidget* control, qreal radius)
{
    if (control && !control->findChild<QWidget*>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly))
        new FocusRingView(control, radius);
}

}  // namespace wm
