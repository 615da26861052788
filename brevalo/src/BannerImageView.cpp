#include "BannerImageView.h"

#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

namespace brevalo {

BannerImageView::BannerImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

double BannerImageView::cornerRadius(double height)
{
    return 4.0 > 0.1 * height ? 2.0 : 4.0;
}

bool BannerImageView::setPictureFile(const QString& path)
{
    clearPicture();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty())
        return false;
    auto* movie = new QMovie(path, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    movie_ = movie;
    pictureSize_ = size;
    path_ = path;
    connect(movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    if (animates_)
        movie->start();
    else
        movie->jumpToFrame(0);
    update();
    return true;
}

void BannerImageView::clearPicture()
{
    delete movie_;
    pictureSize_ = {};
    path_.clear();
    update();
}

void BannerImageView::setAnimates(bool animates)
{
    animates_ = animates;
    if (!movie_)
        return;
    if (animates)
        movie_->start();
    else
        movie_->stop();
}

void BannerImageView::paintEvent(QPaintEvent*)
{
    if (!movie_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = cornerRadius(height());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(rect(), movie_->currentPixmap());
}

}  // namespace brevalo
