/*
 * Builds the title strip of a window, finds it again and orders the views inside it. install()
 * relies on in() to avoid a second strip, and the lookups go by class name and child order, so the
 * title-bar view must stay the strip's first child widget.
 */
#include "kit/TitleStrip.h"

#include "kit/Appearance.h"

#include <QBoxLayout>

namespace wm {

namespace {

// The list follows the stacking order, back to front, because raise() moves a widget to the end of
// its parent's children.
QList<QWidget*> childViews(const QWidget* view)
{
    return view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

NSTitlebarContainerView::NSTitlebarContainerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NSTitlebarContainerView"));
}

NSTitlebarContainerView* NSTitlebarContainerView::make(int height, QWidget* parent)
{
    auto* strip = new NSTitlebarContainerView(parent);
    strip->setFixedHeight(height);
    auto* layout = withoutMargins(new QVBoxLayout(strip));
    auto* titlebar = new QWidget(strip);
    titlebar->setObjectName(QStringLiteral("titlebarView"));
    layout->addWidget(titlebar);
    return strip;
}

void NSTitlebarContainerView::install(QWidget* frame, QWidget* content, int height)
{
    if (!frame || in(frame))
        return;
    auto* strip = make(height, frame);
    if (auto* box = qobject_cast<QBoxLayout*>(frame->layout())) {
        withoutMargins(box)->insertWidget(0, strip);
    } else if (!frame->layout()) {
        // A frame without a layout gets one here, and the content is placed in it below the strip.
        auto* box = withoutMargins(new QVBoxLayout(frame));
        box->addWidget(strip);
        box->addWidget(content);
    } else {
        // Another kind of layout: the strip lies along the top edge, over it.
        strip->setGeometry(0, 0, frame->width(), height);
        strip->raise();
    }
    strip->show();
}

QWidget* NSTitlebarContainerView::in(const QWidget* frame)
{
    for (QWidget* child : childViews(frame))
        if (plainClassName(child) == QLatin1String("NSTitlebarContainerView"))
            return child;
    return nullptr;
}

QWidget* NSTitlebarContainerView::titlebarViewIn(const QWidget* frame)
{
    const QWidget* strip = frame ? in(frame) : nullptr;
    return strip ? titlebarViewOf(strip) : nullptr;
}

QWidget* NSTitlebarContainerView::titlebarViewOf(const QWidget* strip)
{
    const QList<QWidget*> views = childViews(strip);
    return views.isEmpty() ? nullptr : views.first();
}

void NSTitlebarContainerView::sendBack(QWidget* titlebar, int viewsBehind)
{
    const auto count = childViews(titlebar).size();
    // The list is read afresh each pass, since raise() reorders it. With children A, B, C, H and
    // viewsBehind 0, three raises give H, A, B, C; with 1, two raises give C, H, A, B.
    for (qsizetype i = 0; i + 1 + viewsBehind < count; ++i)
        childViews(titlebar).first()->raise();
}

QString plainClassName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const auto colon = name.lastIndexOf(QLatin1String("::"));
    // For "wm::NSTitlebarContainerView" the last "::" is at 2, so the name starts at 4.
    return colon < 0 ? name : name.mid(colon + 2);
}

}  // namespace wm
