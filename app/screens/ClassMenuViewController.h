#pragma once

#include "kit/Screens.h"
#include "kit/ViewController.h"

#include <QColor>
#include <QList>

namespace wm {

class ClassView;

// The class menu of one mode: tab 0 of the main content. Five class tiles with the stored results; a
// class opens when the class before it has passed.
class ClassMenuViewController : public ViewController, public ClassMenuScreen {
    Q_OBJECT

public:
    explicit ClassMenuViewController(QWidget* parent = nullptr);

    ClassView* class1;
    ClassView* class2;
    ClassView* class3;
    ClassView* class4;
    ClassView* class5;
    QList<ClassView*> levelArray;

    // The colour of a result of 0: no result yet.
    static const QColor kGrey;

    // Fills the five tiles for the mode from its stored results. A name without results (the placement
    // test's) shows every tile closed and empty.
    void setMenuLevel(const QString& nameLevel) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    // The first open tile takes the focus; with every tile closed, the menu itself.
    void focusFirstOpenTile();
};

}  // namespace wm
