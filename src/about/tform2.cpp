#include "tform2.h"

namespace dq::about {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("About"));
    resize(320, 200);
}

} // namespace dq::about
