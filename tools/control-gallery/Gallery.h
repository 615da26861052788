#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// One picture of the gallery: a control in one state, laid on a backdrop with a margin so that view
// shadows show too.
struct GalleryShot {
    QString className;
    QString state;
    QSize size;
    // Builds the control as a child of `backdrop`; the gallery places it at the margin.
    std::function<QWidget*(QWidget* backdrop)> make;
    QColor backdrop = QColor(58, 57, 66);
};

std::vector<GalleryShot> firstControlShots();
std::vector<GalleryShot> secondControlShots();

// Renders every shot to `outDir`/<ClassName>-<state>.png; returns the number of files written, or -1.
int renderGallery(const QString& outDir, const std::vector<GalleryShot>& shots);
