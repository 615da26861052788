/*
 * Turns Qt's show and hide events into the screen's life-cycle calls, loading the view before it
 * first appears.
 */
#include "kit/ViewController.h"

#include <QShowEvent>

namespace wm {

ViewController::ViewController(QWidget* parent) : QWidget(parent) {}

void ViewController::loadView()
{
    if (viewLoaded_)
        return;
    // Set before viewDidLoad(), so a nested loadView() returns at once.
    viewLoaded_ = true;
    viewDidLoad();
}

void ViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    loadView();
    viewWillAppear();
    viewDidAppear();
}

void ViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        viewWillDisappear();
}

}  // namespace wm
