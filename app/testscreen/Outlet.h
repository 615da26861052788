#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace wm {

// A new child of `parent` named `name`, the outlet's name, in its place (when one is given).
template <typename T> T* makeOutlet(QWidget* parent, const char* name, const QRect& geometry = {})
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    if (geometry.isValid())
        widget->setGeometry(geometry);
    return widget;
}

}  // namespace wm
