#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QUrl;

namespace Ui {
class TForm2;
}

namespace dq::about {

// The About box: the product's name and version, its maker and the address of its web page.
// Created once and hidden, not destroyed, whenever it closes.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Hands an address to whatever shows web pages; whether that worked is of no interest.
    using Opener = std::function<void(const QUrl&)>;

    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Shows the box. With `wait` it is modal and this returns once it has closed; without, it
    // opens beside the other windows and this returns at once. A box already on screen is only
    // brought to the front: it stays as it was opened, since a shown window cannot turn modal.
    void ShowAboutBox(bool wait);

    // Another way to open web pages than the desktop's browser.
    void setOpener(Opener opener);

public Q_SLOTS:
    void Button1Click();
    void Label4Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> ui;
    Opener m_open;
};

} // namespace dq::about
