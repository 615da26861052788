// The names other code finds the controls by: class names (as the meta-object system and the control
// gallery give them) and property names (read and written as strings). Renaming one breaks its callers
// without a compile error, so each is listed here.
#include "controls/ButtonCell.h"
#include "controls/CellButton.h"
#include "controls/CellSlider.h"
#include "controls/ColorView.h"
#include "controls/ColoredView.h"
#include "controls/HeaderVIew.h"
#include "controls/LayeredButton.h"
#include "controls/PageControl.h"
#include "controls/PageControlSliderCell.h"
#include "controls/PlainColorView.h"
#include "controls/PreferencesSlider.h"
#include "controls/ProgressBar.h"
#include "controls/RLButton.h"
#include "controls/Scroller.h"
#include "controls/SliderCell.h"
#include "controls/colorButton.h"
#include "controls/colorButtonCell.h"
#include "controls/gradientColor.h"
#include "controls/gradientColorCell.h"
#include "controls/toolbarButton.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <vector>

using namespace wm;

namespace {

// One row ties a class, named in code and so checked by the compiler, to the strings by which it
// is looked up at run time. Renaming the class forces an edit in the first field, and the test
// then fails until the string is changed too.
struct ContractRow {
    // Points to the class's static meta-object, so no control has to be created to check its
    // names.
    const QMetaObject* meta;
    const char* className;
    // These names must exist; further properties of the class are not reported. An empty list
    // leaves only the class name to be checked.
    std::vector<const char*> properties;
};

const std::vector<ContractRow>& contractRows()
{
    // Built on the first call and kept until the program ends, so both tests can hold references
    // into the same table.
    static const std::vector<ContractRow> rows = {
        {&ButtonCell::staticMetaObject, "wm::ButtonCell", {"backgroundStyle"}},
        {&CellButton::staticMetaObject, "wm::CellButton", {"image", "imagePosition", "bordered", "title"}},
        {&CellSlider::staticMetaObject, "wm::CellSlider", {}},
        {&ColorView::staticMetaObject, "wm::ColorView", {"color", "shadowColor", "cornerRadius"}},
        {&ColoredView::staticMetaObject, "wm::ColoredView", {"color", "cornerRadius"}},
        {&colorView::staticMetaObject, "wm::colorView", {"Color"}},
        {&HeaderVIew::staticMetaObject, "wm::HeaderVIew", {"color1", "color2"}},
        {&LayeredButton::staticMetaObject, "wm::LayeredButton", {"cornerRadius", "border", "borderColor"}},
        {&PageControl::staticMetaObject, "wm::PageControl", {"array", "minValue", "maxValue", "numberOfTickMarks"}},
        {&PageControlSliderCell::staticMetaObject,
         "wm::PageControlSliderCell",
         {"defaultColor", "selectedColor", "inactiveColor", "distanceMultipler", "intValue"}},
        {&PreferencesSlider::staticMetaObject, "wm::PreferencesSlider", {}},
        {&ProgressBar::staticMetaObject,
         "wm::ProgressBar",
         {"value", "timer", "percent", "colorFlag", "onePercent", "color", "cornerRadius"}},
        {&RLButton::staticMetaObject, "wm::RLButton", {"fakeEnabled"}},
        {&Scroller::staticMetaObject, "wm::Scroller", {}},
        {&SliderCell::staticMetaObject, "wm::SliderCell", {}},
        {&colorButton::staticMetaObject, "wm::colorButton", {"bgColor", "textColor"}},
        {&colorButtonCell::staticMetaObject, "wm::colorButtonCell", {}},
        {&gradientColor::staticMetaObject, "wm::gradientColor", {"color1", "color2", "cornerRadius"}},
        {&gradientColorCell::staticMetaObject,
         "wm::gradientColorCell",
         {"cornerRadius", "color1", "color2", "titleDefaultColor"}},
        {&toolbarButton::staticMetaObject, "wm::toolbarButton", {"text", "color", "textColor", "shadowColor"}},
    };
    return rows;
}

}  // namespace

TEST(ContractNames, ControlsKeepTheirClassNames)
{
    // className() includes the namespace, so moving a class out of wm fails here just as a rename
    // does. The strings are compared by content, not by address.
    for (const ContractRow& row : contractRows())
        EXPECT_STREQ(row.meta->className(), row.className);
}

TEST(ContractNames, ControlsKeepTheirPropertyNames)
{
    for (const ContractRow& row : contractRows()) {
        // The failure message gives only the property, so the trace adds the class it was looked
        // for in.
        SCOPED_TRACE(row.className);
        // indexOfProperty returns -1 for an unknown name and searches base classes too, so a
        // property moved up into a base class still passes. The match is exact: "Color" and
        // "color" are different names.
        for (const char* property : row.properties)
            EXPECT_GE(row.meta->indexOfProperty(property), 0) << "no property " << property;
    }
}

// colorView, ColorView and ColoredView differ only in letter case, and Brevalo has a ColoredView of its
// own: each of the app's three is a class of its own in namespace wm.
TEST(ContractNames, TheThreeColourViewsAreDistinctClassesOfTheApp)
{
    const QMetaObject* views[] = {&colorView::staticMetaObject, &ColorView::staticMetaObject,
                                  &ColoredView::staticMetaObject};
    for (const QMetaObject* view : views) {
        SCOPED_TRACE(view->className());
        EXPECT_TRUE(QByteArray(view->className()).startsWith("wm::"));
        // inherits() asks about one direction only, so each pair is tested both ways: three
        // classes give six checks.
        for (const QMetaObject* other : views) {
            // A class counts as inheriting itself, so comparing it with itself would fail.
            if (other != view) {
                EXPECT_FALSE(view->inherits(other));
            }
        }
    }
}
