#include "screens/ClassMenuViewController.h"

#include "controls/ProgressBar.h"
#include "engine/TestResults.h"
#include "screens/ClassView.h"
#include "screens/TileButton.h"
#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/Bundle.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace wm {

const QColor ClassMenuViewController::kGrey(102, 120, 130);

namespace {
const QColor kBackground(36, 34, 47);
}  // namespace

ClassMenuViewController::ClassMenuViewController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("ClassMenuViewController"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(34, 0, 34, 0);
    row->setSpacing(18);
    row->addStretch();
    const QStringList names{QStringLiteral("class1"), QStringLiteral("class2"), QStringLiteral("class3"),
                            QStringLiteral("class4"), QStringLiteral("class5")};
    QList<ClassView*> tiles;
    for (const QString& name : names) {
        auto* tile = new ClassView(this);
        tile->setObjectName(name);
        row->addWidget(tile, 0, Qt::AlignVCenter);
        tiles.append(tile);
    }
    row->addStretch();
    class1 = tiles[0];
    class2 = tiles[1];
    class3 = tiles[2];
    class4 = tiles[3];
    class5 = tiles[4];
    for (int i = 1; i < tiles.size(); ++i)
        setTabOrder(tiles[i - 1]->button, tiles[i]->button);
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
        if (TestResults::isPassed(p) && i < n - 1)
            levelArray[i + 1]->lock = true;
        tile::setTextColor(tile->rightPercentLabel, TestResults::isPassed(p) ? ProgressBar::kBlue
                                                    : p > 0                  ? ProgressBar::kRed
                                                                             : kGrey);
        const bool open = tile->lock.value_or(false);
        tile->blockImage->setHidden(open);
        tile->lockImage->setHidden(open);
        tile->button->setTag(int(i + 1));
        tile->rightPercentLabel->setText(TestResults::percentText(p));
        tile->progressView->setColorFlag(false);
        tile->progressView->setValue(double(p));
        tile->progressView->setProgres();
        tile->gradeLabel->setText(QXData::shared().grade(p));
    }
}

}  // namespace wm
