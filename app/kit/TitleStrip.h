#pragma once

#include <QString>
#include <QWidget>

namespace wm {

// The strip along the top of a window that stands for its title area; windows find it again by its class
// name. Its first child is the title-bar view, which holds the window's toolbar with a gradient header
// behind it. The main window's strip and the preferences window's strip are both of this class.
class NSTitlebarContainerView : public QWidget {
    Q_OBJECT

public:
    // A bare strip, with no title-bar view.
    explicit NSTitlebarContainerView(QWidget* parent = nullptr);

    // A strip `height` px high whose title-bar view fills it.
    static NSTitlebarContainerView* make(int height, QWidget* parent);
    // Puts a new strip `height` px high on top of `frame`, above `content`, unless `frame` has one.
    static void install(QWidget* frame, QWidget* content, int height);

    // The strip among `frame`'s own child views, known by its class name; null when there is none.
    [[nodiscard]] static QWidget* in(const QWidget* frame);
    // The title-bar view of `frame`'s strip: the strip's first child view; null when either is missing.
    [[nodiscard]] static QWidget* titlebarViewIn(const QWidget* frame);
    // The first child view of `strip`; null when it has none.
    [[nodiscard]] static QWidget* titlebarViewOf(const QWidget* strip);
    // Brings the first child view of `titlebar` to the front, again and again, until its last child view
    // has `viewsBehind` views behind it: with 0, a header added last goes behind all the others, which
    // keep their order.
    static void sendBack(QWidget* titlebar, int viewsBehind);
};

// The name of an object's class without its namespace, as the platform names view classes.
[[nodiscard]] QString plainClassName(const QObject* object);

}  // namespace wm
