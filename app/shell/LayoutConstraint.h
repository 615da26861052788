#pragma once

#include <QObject>
#include <QPointer>

class QBoxLayout;

namespace wm {

// The spacing below the last item of a box layout, in logical pixels, settable like a constraint's
// constant.
class LayoutConstraint : public QObject {
    Q_OBJECT
    Q_PROPERTY(double constant READ constant WRITE setConstant)

public:
    LayoutConstraint(QBoxLayout* layout, double constant, QObject* parent = nullptr);

    [[nodiscard]] double constant() const { return constant_; }
    void setConstant(double constant);

private:
    QPointer<QBoxLayout> layout_;
    double constant_ = 0;
};

}  // namespace wm
