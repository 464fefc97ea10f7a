#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm3;
}

namespace dq::about {

// The help window: the steps of a build as a text that can be read, selected and copied, but not
// edited. Created once and hidden, not destroyed, whenever it closes.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Sizes the window and its font for a screen of this logical resolution; both were laid out
    // at 120 dots per inch.
    void ScaleTo(qreal dotsPerInch);

    // Shows the window centred on `mainWindow` without blocking it; one already on screen is
    // brought to the front where it is.
    void ShowHelp(const QWidget* mainWindow);

private:
    std::unique_ptr<Ui::TForm3> ui;
};

} // namespace dq::about
