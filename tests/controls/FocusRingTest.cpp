// The keyboard focus ring: its colour against what surrounds the controls, and every kind of focusable
// control drawing a different picture with and without the focus.

#include "Pixels.h"

#include "controls/CellButton.h"
#include "controls/CellSlider.h"
#include "controls/FocusRing.h"
#include "controls/PreferencesSlider.h"
#include "controls/RLButton.h"
#include "controls/colorButton.h"
#include "controls/toolbarButton.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace wm;

// Contrast ratio of two colours as the accessibility guidelines define it.
double luminance(const QColor& colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(FocusRing, StandsOutAtLeastThreeToOneFromWhatSurroundsTheControls)
{
    struct Row {
        const char* name;
        QColor around;
    };
    const std::vector<Row> rows{
        {"the test board", QColor(34, 43, 48)},        {"the menus' background", QColor(36, 34, 47)},
        {"the window and sheets", QColor(40, 39, 46)}, {"the strip, top", QColor(72, 71, 79)},
        {"the strip, bottom", QColor(36, 34, 47)},     {"the preferences' strip, top", QColor(98, 96, 105)},
        {"a toolbar button", QColor(58, 56, 68)},      {"a menu tile", QColor(52, 50, 64)},
    };
    for (const Row& row : rows)
        EXPECT_GE(contrast(focusRingColor(), row.around), 3.0) << row.name;
    // Inside the band the dark line sets the ring apart from a light face: a word tile, the blue button.
    for (const QColor& face : {QColor(240, 232, 210), QColor(28, 155, 255)})
        EXPECT_GE(contrast(focusRingInnerColor(), face), 3.0) << pixels::describe(face);
}

// Each kind of control, shown in a window that has the keyboard, with and without the focus.
TEST(FocusRing, EveryKindOfFocusableControlDrawsItsFocus)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QWidget* elsewhere = new QLineEdit(&window);
    column->addWidget(elsewhere);

    struct Row {
        const char* name;
        QWidget* control;
    };
    auto* command = new toolbarButton(&window);
    command->setCornerRadius(5);
    command->setColor(QColor(58, 56, 68));
    command->setText(QStringLiteral("MENU"));
    auto* mode = new CellButton(&window);
    mode->setTitle(QStringLiteral("Easy"));
    auto* welcome = new colorButton(&window);
    welcome->setBgColor(QColor(28, 155, 255));
    welcome->setCornerRadius(10);
    auto* tile = new RLButton(&window);
    auto* slider = new CellSlider(Qt::Horizontal, &window);
    slider->setCell(new PreferencesSlider);
    auto* field = new QLineEdit(&window);
    auto* check = new QCheckBox(QStringLiteral("Show the welcome screen at launch"), &window);
    auto* link = new QPushButton(QStringLiteral("More apps"), &window);
    link->setFlat(true);
    auto* list = new QTextEdit(&window);
    list->setReadOnly(true);
    for (QWidget* plain : std::initializer_list<QWidget*>{slider, field, check, link, list})
        showFocusRing(plain);
    const std::vector<Row> rows{{"toolbar button", command}, {"mode button", mode}, {"welcome button", welcome},
                                {"answer tile", tile},       {"slider", slider},    {"text field", field},
                                {"check box", check},        {"link button", link}, {"review list", list}};
    for (const Row& row : rows) {
        row.control->setMinimumSize(120, 40);
        row.control->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(row.control);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        elsewhere->setFocus();
        const QImage without = pixels::grab(*row.control);
        row.control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row.control->hasFocus());
        const QImage with = pixels::grab(*row.control);
        EXPECT_NE(with, without);
        // The ring's light band runs along the control's edge, its middle row two pixels in.
        const int y = with.height() / 2;
        EXPECT_TRUE(pixels::near(with.pixelColor(1, y), focusRingColor(), 40))
            << pixels::describe(with.pixelColor(1, y));
        // Without the focus the ring has gone again.
        elsewhere->setFocus();
        EXPECT_EQ(pixels::grab(*row.control), without);
    }
}

}  // namespace
