/*
 * Draws one class tile and turns a click on it into a request for a test. The constructor stacks
 * the labels, the bar, the button and the closed-tile pictures, and the class menu later fills in
 * their contents, the button's tag and `lock`. A click goes through startTestLevel, which records
 * the class number in the shared QXData and posts "startTest" when the class is open.
 */
#include "screens/ClassView.h"

#include "controls/Painting.h"
#include "controls/ProgressBar.h"
#include "kit/Appearance.h"
#include "screens/MenuLayout.h"
#include "screens/TileButton.h"
#include "state/QXData.h"

#include <platform/Bundle.h>
#include <platform/NotificationCenter.h>

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace wm {

namespace {
const QColor kPanel(52, 50, 64);
}  // namespace

ClassView::ClassView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);

    classLabel = tile::label(this, QStringLiteral("classLabel"), QStringLiteral("BebasNeue Bold"), 32, kLightInk);
    classLabel->setGeometry(menuLayout::classLabel);

    rightPercentLabel =
        tile::label(this, QStringLiteral("rightPercentLabel"), QStringLiteral("BebasNeue Bold"), 60, kLightInk);
    rightPercentLabel->setGeometry(menuLayout::classPercentLabel);

    gradeLabel =
        tile::label(this, QStringLiteral("gradeLabel"), QStringLiteral("BebasNeue Regular"), 44, QColor(190, 188, 200));
    gradeLabel->setGeometry(menuLayout::classGradeLabel);

    progressView = tile::bar(this, QStringLiteral("progressView"), menuLayout::classProgress);

    // Child widgets stack in the order they are created. The button comes after the labels and the
    // bar, so it takes clicks over the whole of its own area, and before the two pictures, which
    // must cover it.
    button = new TileButton(this);
    button->setObjectName(QStringLiteral("button"));
    connect(button, &QAbstractButton::clicked, this, [this] { startTestLevel(button); });

    // The block picture and the lock lie over the closed tile but let its clicks through to the button.
    blockImage = new QLabel(this);
    blockImage->setObjectName(QStringLiteral("blockImage"));
    blockImage->setGeometry(rect());
    blockImage->setScaledContents(true);
    blockImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString block = platform::Bundle::main().pathForImage(QStringLiteral("blockClass"));
    if (!block.isEmpty())
        blockImage->setPixmap(QPixmap(block));

    lockImage = new QLabel(this);
    lockImage->setObjectName(QStringLiteral("lockImage"));
    // The lock is centred across the tile: (172 - 64) / 2 puts its left edge at 54.
    lockImage->setGeometry(menuLayout::classLock);
    lockImage->setAlignment(Qt::AlignCenter);
    lockImage->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The tile's drop shadow: black at half opacity, 5 pixels down, blur 5.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 128));
    shadow->setOffset(0, 5);
    shadow->setBlurRadius(5);
    setGraphicsEffect(shadow);
}

void ClassView::startTestLevel(QObject* sender)
{
    // The number is stored before the post, so an observer of "startTest" can read it. It is
    // stored for a closed class too; a sender that is not a CellButton leaves the earlier number.
    if (const auto* pressed = qobject_cast<const CellButton*>(sender))
        QXData::shared().numberOfClass = pressed->tag();
    if (lock.value_or(false))
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("startTest"));
}

void ClassView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(QRectF(rect()), tile::kCornerRadius), kPanel);
}

void ClassView::hideEvent(QHideEvent* event)
{
    // A bar still moving when the tile is hidden is brought to its end here.
    QWidget::hideEvent(event);
    if (progressView)
        progressView->finishAnimation();
}

}  // namespace wm
