/*
 * Shows one mode's name, picture and average result. setText stores the name and calls loadView,
 * which looks the name up both as a picture and as a key in the DataCollection, then passes the
 * scores through modeAverage to the bar and the label. The free functions hold the arithmetic and
 * the number formats.
 */
#include "screens/LevelView.h"

#include "audio/Console.h"
#include "controls/ProgressBar.h"
#include "kit/Appearance.h"
#include "screens/MenuLayout.h"
#include "screens/TileButton.h"
#include "state/DataCollection.h"

#include <platform/Bundle.h>

#include <QLabel>
#include <QPixmap>

#include <charconv>
#include <cmath>

namespace wm {

double modeAverage(const QList<float>& scores)
{
    float sum = 0;
    for (float score : scores)
        sum += score;
    // The divisor is fixed, so a class without a result counts as 0: scores of 80 and 60 alone
    // give 140 / 5 = 28.
    return double(sum / float(course::classesPerMode));
}

QString modeAverageText(double average)
{
    // Rounds up, so 28.2 reads "29 %" and an exact 28 stays "28 %".
    return QString::number(qint64(std::ceil(average))) + QStringLiteral(" %");
}

QString shortestDecimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // Only plain whole numbers get the suffix: 28 becomes "28.0", while 28.5, an exponent form
    // such as 1e+22, infinity and NaN stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

LevelView::LevelView(QWidget* parent) : ColorView(parent)
{
    setFixedSize(menuLayout::modeTile);

    levelImage = new QLabel(this);
    levelImage->setObjectName(QStringLiteral("levelImage"));
    levelImage->setAlignment(Qt::AlignCenter);
    levelImage->setGeometry(menuLayout::modePicture);

    levelNameLabel =
        tile::label(this, QStringLiteral("levelNameLabel"), QStringLiteral("BebasNeue Bold"), 40, kLightInk);
    levelNameLabel->setGeometry(menuLayout::modeNameLabel);

    progressLevel = tile::bar(this, QStringLiteral("progressLevel"), menuLayout::modeProgress);

    progressPercentLevel = tile::label(this, QStringLiteral("progressPercentLevel"),
                                       QStringLiteral("BebasNeue Regular"), 28, QColor(190, 188, 200));
    progressPercentLevel->setGeometry(menuLayout::modePercentLabel);

    button_ = new TileButton(this);
}

void LevelView::setText(const std::optional<QString>& text)
{
    text_ = text;
    loadView();
}

void LevelView::loadView()
{
    // Without a name the tile keeps what it last showed.
    if (!text_)
        return;
    const QString& name = *text_;
    levelNameLabel->setText(name);
    const QString picture = platform::Bundle::main().pathForImage(name);
    levelImage->setPixmap(picture.isEmpty() ? QPixmap() : QPixmap(picture));

    const auto& levels = DataCollection::instance().levels;
    const auto scores = levels.constFind(name);
    // Name and picture are already set here; without stored scores the bar and the percentage keep
    // their earlier state.
    if (scores == levels.constEnd())
        return;
    const double average = modeAverage(*scores);
    progressLevel->setValue(average);
    progressPercentLevel->setText(modeAverageText(average));
    progressLevel->setColorFlag(true);
    progressLevel->setProgres();
    consoleLine(QStringLiteral("progressLevel.value = ") + shortestDecimal(progressLevel->value()));
}

void LevelView::hideEvent(QHideEvent* event)
{
    ColorView::hideEvent(event);
    if (progressLevel)
        progressLevel->finishAnimation();
}

}  // namespace wm
