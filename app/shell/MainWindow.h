#pragma once

#include "kit/TitleStrip.h"

#include <QMainWindow>
#include <QPointer>

namespace wm {

// The main window: an in-window menu bar, and in the frame view (the central widget) the title strip
// above the content view. The client area is fixed at 1000 × 700.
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

signals:
    // An accepted close, before the window hides.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<NSTitlebarContainerView> strip_;
    QPointer<QWidget> contentView_;
};

}  // namespace wm
