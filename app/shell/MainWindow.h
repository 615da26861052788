#pragma once

#include "kit/TitleStrip.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

namespace wm {

// The main window: an in-window menu bar, and in the frame view (the central widget) the title strip
// above the content view. The area below the menu bar is fixed at 1000 × 700; the window is taller by the
// menu bar's height.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 700;
    static constexpr int kStripHeight = 52;

    explicit MainWindow(QWidget* parent = nullptr);

    [[nodiscard]] QWidget* frameView() const { return centralWidget(); }
    // The strip's first child, where the toolbar lives; null when it has none.
    [[nodiscard]] QWidget* titlebarView() const;
    [[nodiscard]] QWidget* contentView() const { return contentView_; }
    // Puts `view` under the strip, in place of the content view it had (which is deleted).
    void setContentView(QWidget* view);
    // What Tab walks through: the screen's controls in its tab order, then the toolbar's.
    [[nodiscard]] QList<QWidget*> tabChain() const;

    // Asked on each close: true minimises the window instead of hiding it, so that the task bar can bring
    // it back. Unset, a close hides the window.
    std::function<bool()> minimizesOnClose;

signals:
    // An accepted close, before the window hides.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab go round tabChain().
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fixes the window's size so that the frame view keeps 1000 × 700 under the menu bar.
    void fitToMenuBar();

    QPointer<NSTitlebarContainerView> strip_;
    // A quit closes every window first; those closes are not to be turned into minimising.
    bool quitting_ = false;
    QPointer<QWidget> contentView_;
};

}  // namespace wm
