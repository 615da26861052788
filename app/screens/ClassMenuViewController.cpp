/*
 * Builds a row of five class tiles and refills them from the stored results each time a mode is
 * chosen. The constructor creates the tiles, viewDidLoad puts them in levelArray, and setMenuLevel
 * walks that list, so a call before viewDidLoad changes no tile. A tile's `lock` is true when the
 * class is open, and the tile reads it back when its button is clicked.
 */
#include "screens/ClassMenuViewController.h"

#include "controls/ProgressBar.h"
#include "engine/TestResults.h"
#include "screens/ClassView.h"
#include "screens/MenuLayout.h"
#include "screens/TileButton.h"
#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/Bundle.h>

#include <QLabel>
#include <QPixmap>

namespace wm {

const QColor ClassMenuViewController::kGrey(102, 120, 130);

ClassMenuViewController::ClassMenuViewController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("ClassMenuViewController"));
    tile::fillBackground(this);

    QList<QWidget*> tiles;
    QList<QWidget*> buttons;
    for (ClassView** slot : {&class1, &class2, &class3, &class4, &class5}) {
        auto* tile = new ClassView(this);
        // The tile is not in the list yet, so size() + 1 runs from 1 to 5 and gives "class1" to
        // "class5".
        tile->setObjectName(QStringLiteral("class%1").arg(tiles.size() + 1));
        *slot = tile;
        tiles.append(tile);
        buttons.append(tile->button);
    }
    tile::layOutRow(this, tiles, buttons, menuLayout::classRowGap);
}

void ClassMenuViewController::viewDidLoad()
{
    levelArray = {class1, class2, class3, class4, class5};
}

void ClassMenuViewController::viewDidAppear()
{
    if (!levelArray.isEmpty())
        levelArray.first()->button->setFocus(Qt::OtherFocusReason);
}

void ClassMenuViewController::setMenuLevel(const QString& nameLevel)
{
    const auto& levels = DataCollection::instance().levels;
    const auto found = levels.constFind(nameLevel);
    // A name without results (the placement test's) leaves every class closed; missing values read 0.
    const QList<float> scores = found == levels.constEnd() ? QList<float>() : *found;

    const QString lockPicture = platform::Bundle::main().pathForImage(QStringLiteral("lockClass"));
    // Every tile is closed first, so nothing stays open from the mode shown before.
    for (ClassView* tile : levelArray) {
        tile->lock = false;
        tile->lockImage->setPixmap(lockPicture.isEmpty() ? QPixmap() : QPixmap(lockPicture));
    }
    if (!levelArray.isEmpty() && found != levels.constEnd())
        levelArray.first()->lock = true;

    const qsizetype n = levelArray.size();
    for (qsizetype i = 0; i < n; ++i) {
        const float p = i < scores.size() ? scores[i] : 0.0f;
        ClassView* tile = levelArray[i];

        if (tile->progressView->hasTimer()) {
            tile->progressView->invalidateTimer();
            tile->progressView->setPercent(-1);
        }
        tile->classLabel->setText(QStringLiteral("Class ") + QString::number(i + 1));
        // Opens the following tile before the loop reaches it and reads its `lock`. With class 1
        // passed and class 2 not, tiles 1 and 2 end up open and tile 3 stays closed. The last
        // class has no successor, hence n - 1.
        if (TestResults::isPassed(p) && i < n - 1)
            levelArray[i + 1]->lock = true;
        tile::setTextColor(tile->rightPercentLabel, TestResults::isPassed(p) ? ProgressBar::kBlue
                                                    : p > 0                  ? ProgressBar::kRed
                                                                             : kGrey);
        const bool open = tile->lock.value_or(false);
        tile->blockImage->setHidden(open);
        tile->lockImage->setHidden(open);
        // The tag is the class number from 1, which startTestLevel stores when the tile is
        // clicked.
        tile->button->setTag(int(i + 1));
        tile->rightPercentLabel->setText(TestResults::percentText(p));
        tile->progressView->setColorFlag(false);
        tile->progressView->setValue(double(p));
        tile->progressView->setProgres();
        tile->gradeLabel->setText(QXData::shared().grade(p));
    }
}

}  // namespace wm
