#pragma once

#include <QColor>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

namespace wm {

// One box of the sentence board: a word tile or an answer slot. It draws its face and its word and fits
// its own size to the word; the board decides its row and role through `isDrop` and `isFill`. It handles
// no mouse event itself: presses and drags pass on to the screen that holds the board. A word takes the
// keyboard focus by Tab (an answer slot never does), shows it with a ring, and reports Space and Return as
// `activated` for the board to move it.
class DragNDropView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool isDrop READ isDrop WRITE setIsDrop)
    Q_PROPERTY(bool isFill READ isFill WRITE setIsFill)
    Q_PROPERTY(QString string READ string WRITE setString)
    Q_PROPERTY(QColor stringColor READ stringColor WRITE setStringColor)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)

public:
    static constexpr int tileHeight = 34;
    static constexpr int emptyWidth = 65;
    static constexpr int padding = 10;
    static constexpr int slideMs = 250;

    explicit DragNDropView(QWidget* parent = nullptr);

    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    // True for a tile of the answer row.
    [[nodiscard]] bool isDrop() const { return isDrop_; }
    void setIsDrop(bool isDrop) { isDrop_ = isDrop; }
    // True while the tile holds a word; false for an answer slot, which takes no focus.
    [[nodiscard]] bool isFill() const { return isFill_; }
    void setIsFill(bool isFill);
    // Setting the word sizes the tile by `sizeFor`, keeping its origin.
    [[nodiscard]] const QString& string() const { return string_; }
    void setString(const QString& string);
    [[nodiscard]] const QColor& stringColor() const { return stringColor_; }
    void setStringColor(const QColor& color);
    [[nodiscard]] qreal alpha() const { return alpha_; }
    void setAlpha(qreal alpha);

    // The size of a tile holding `word`: its width in the title font plus two paddings (whole pixels,
    // rounded up so the word always fits), or `emptyWidth` for a word that takes no room; always `tileHeight`
    // high.
    [[nodiscard]] static QSize sizeFor(const QString& word);

    // Moves the tile to `origin` in an animation; a running one is stopped first.
    void slideTo(QPoint origin);
    // Stops a running move where it stands.
    void stopSliding();
    [[nodiscard]] bool isSliding() const;
    [[nodiscard]] QPropertyAnimation* slideAnimation() const { return slide_; }

signals:
    // Space or Return on the focused tile (not held down to repeat).
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawTitle(QPainter& painter);

    qreal cornerRadius_ = 0;
    bool isDrop_ = false;
    bool isFill_ = true;
    QString string_;
    QColor stringColor_ = Qt::black;
    qreal alpha_ = 1.0;
    QPropertyAnimation* slide_;
};

}  // namespace wm
