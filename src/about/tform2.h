#pragma once

#include <QDialog>

namespace dq::about {

// The About box. For now it only carries its caption; its content comes with the help windows.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace dq::about
