#pragma once

#include <QWidget>

namespace dq::about {

// The help window. For now it only carries its caption; its text comes with the help windows.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

} // namespace dq::about
