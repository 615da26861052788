/*
 * Checks the title bar strip at the top of a frame: making it, finding it, installing it and
 * restacking the views inside its title bar. The frames are plain widgets with different layouts
 * or none, so the tests cover the strip apart from any real window. Lookups give null when nothing
 * fits, and install can be repeated without adding a second strip.
 */
#include "kit/TitleStrip.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QVBoxLayout>

using namespace wm;

namespace {

// Qt keeps child widgets in stacking order, so the names come out from the rearmost view to the
// front one. Layouts and grandchildren are left out.
QStringList childNames(const QWidget* view)
{
    QStringList names;
    for (const QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.append(child->objectName());
    return names;
}

}  // namespace

TEST(TitleStrip, AMadeStripHasItsHeightAndATitleBarViewThatFillsIt)
{
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    auto* strip = NSTitlebarContainerView::make(52, &frame);
    layout->addWidget(strip);
    // The stretch takes the spare height of the 300 high frame, leaving the strip at its own 52.
    layout->addStretch();
    frame.resize(600, 300);
    // Showing the frame runs its layout; the heights and rectangles below are not settled before
    // that.
    frame.show();

    EXPECT_EQ(plainClassName(strip), QStringLiteral("NSTitlebarContainerView"));
    EXPECT_EQ(strip->objectName(), QStringLiteral("NSTitlebarContainerView"));
    EXPECT_EQ(strip->height(), 52);
    EXPECT_EQ(NSTitlebarContainerView::in(&frame), strip);
    QWidget* titlebar = NSTitlebarContainerView::titlebarViewIn(&frame);
    ASSERT_NE(titlebar, nullptr);
    EXPECT_EQ(titlebar->objectName(), QStringLiteral("titlebarView"));
    // The view's geometry is in the strip's coordinates, so being equal to the strip's rect means
    // it fills the strip from corner to corner.
    EXPECT_EQ(titlebar->geometry(), strip->rect());
}

TEST(TitleStrip, NoStripOrAnEmptyOneHasNoTitleBarView)
{
    QWidget frame;
    // An ordinary child must not be mistaken for a strip.
    new QWidget(&frame);
    EXPECT_EQ(NSTitlebarContainerView::in(&frame), nullptr);
    EXPECT_EQ(NSTitlebarContainerView::titlebarViewIn(&frame), nullptr);
    EXPECT_EQ(NSTitlebarContainerView::titlebarViewIn(nullptr), nullptr);

    // Built by the constructor instead of make(), the strip has no title bar view, yet in() still
    // finds it.
    auto* bare = new NSTitlebarContainerView(&frame);
    EXPECT_EQ(NSTitlebarContainerView::in(&frame), bare);
    EXPECT_EQ(NSTitlebarContainerView::titlebarViewIn(&frame), nullptr);
}

TEST(TitleStrip, InstallPutsOneStripOnTopOfEveryKindOfFrame)
{
    const struct {
        const char* frameKind;
        void (*prepare)(QWidget& frame, QWidget* content);
    } rows[] = {
        {"box layout", [](QWidget& frame, QWidget* content) { (new QVBoxLayout(&frame))->addWidget(content); }},
        {"no layout", [](QWidget&, QWidget*) {}},
        {"grid layout", [](QWidget& frame, QWidget* content) { (new QGridLayout(&frame))->addWidget(content, 0, 0); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frameKind);
        QWidget frame;
        frame.resize(400, 200);
        auto* content = new QWidget(&frame);
        content->setObjectName(QStringLiteral("content"));
        row.prepare(frame, content);

        NSTitlebarContainerView::install(&frame, content, 28);
        // The repeated call is deliberate: the count of one strip below shows that it adds
        // nothing.
        NSTitlebarContainerView::install(&frame, content, 28);
        frame.show();

        QWidget* strip = NSTitlebarContainerView::in(&frame);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(frame.findChildren<NSTitlebarContainerView*>().size(), 1);
        EXPECT_EQ(strip->geometry().top(), 0);
        EXPECT_EQ(strip->height(), 28);
        // Full width and a top of 0 also mean that a layout's default margins do not inset the
        // strip.
        EXPECT_EQ(strip->width(), 400);
        // In a grid the content's position is left unchecked; for the other frames it must start
        // below the 28 high strip.
        if (qobject_cast<QGridLayout*>(frame.layout()) == nullptr) {
            EXPECT_GE(content->y(), 28);
        }
    }
    NSTitlebarContainerView::install(nullptr, nullptr, 28);
}

TEST(TitleStrip, SendBackLeavesTheLastViewWithTheAskedViewsBehindIt)
{
    // With 0, the last view, the header, goes to the very back. With 1, the view that is then
    // last, s2, goes behind it too, which gives s2, header, s0, s1.
    const struct {
        int viewsBehind;
        QStringList order;
    } rows[] = {
        {0, {"header", "s0", "s1", "s2"}},
        {1, {"s2", "header", "s0", "s1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.viewsBehind);
        QWidget titlebar;
        new QHBoxLayout(&titlebar);  // a layout is no view and is not moved
        for (const char* name : {"s0", "s1", "s2", "header"})
            (new QWidget(&titlebar))->setObjectName(QString::fromLatin1(name));
        NSTitlebarContainerView::sendBack(&titlebar, row.viewsBehind);
        EXPECT_EQ(childNames(&titlebar), row.order);
    }
    QWidget alone;
    (new QWidget(&alone))->setObjectName(QStringLiteral("only"));
    // With a single view there is none to put behind it, so asking for one must change nothing.
    NSTitlebarContainerView::sendBack(&alone, 0);
    NSTitlebarContainerView::sendBack(&alone, 1);
    EXPECT_EQ(childNames(&alone), QStringList{QStringLiteral("only")});
}
