#pragma once

#include <QMovie>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace brevalo {

// The banner's picture: an animated GIF drawn into the whole view with slightly rounded corners.
class BannerImageView : public QWidget {
    Q_OBJECT
public:
    explicit BannerImageView(QWidget* parent = nullptr);

    // Shows the picture in the file (read lazily, frame by frame); false when it is not a picture.
    bool setPictureFile(const QString& path);
    void clearPicture();
    [[nodiscard]] bool hasPicture() const { return movie_ != nullptr; }
    [[nodiscard]] QSize pictureSize() const { return pictureSize_; }
    [[nodiscard]] QString picturePath() const { return path_; }
    // Whether the frames follow each other (on by default).
    void setAnimates(bool animates);
    [[nodiscard]] bool animates() const { return animates_; }

    [[nodiscard]] static double cornerRadius(double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QMovie> movie_;
    QSize pictureSize_;
    QString path_;
    bool animates_ = true;
};

}  // namespace brevalo
