#include "tform3.h"

namespace dq::about {

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TForm3"));
    // The caption ends in a blank, as the window has always been titled.
    setWindowTitle(QStringLiteral("Help "));
    resize(480, 360);
}

} // namespace dq::about
