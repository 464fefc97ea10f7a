#include "tform2.h"

#include "abouttexts.h"
#include "centrewindow.h"
#include "ui_tform2.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

namespace dq::about {

namespace {

QFont boxFont(int pixels, bool bold) {
    // Where the face the windows were drawn for is missing, one of about its width keeps the
    // lines as they were laid out.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TForm2>()),
      m_open([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    ui->setupUi(this);
    // A fixed frame whose title bar has only the system menu: no minimise, no maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(263, 159);

    setFont(boxFont(10, false));
    ui->Label1->setFont(boxFont(11, true));
    ui->Button1->setFont(boxFont(11, true));

    QPalette moneyGreen = ui->Panel1->palette();
    moneyGreen.setColor(QPalette::Window, QColor(192, 220, 192));
    ui->Panel1->setPalette(moneyGreen);

    ui->Label3->setText(MakerLine());
    ui->Label2->setText(ContactAddress());
    ui->Label4->setText(WebPageAddress());
    // These labels take the size of their text, from the place they start at.
    for (QLabel* label : {ui->Label3, ui->Label2, ui->Label4})
        label->adjustSize();

    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    ui->Label4->installEventFilter(this);
}

TForm2::~TForm2() = default;

void TForm2::setOpener(Opener opener) {
    m_open = std::move(opener);
}

void TForm2::ShowAboutBox(bool wait) {
    if (isVisible()) {
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    if (wait) {
        exec();
        return;
    }
    show();
    raise();
    activateWindow();
}

void TForm2::Button1Click() {
    // Hidden, not destroyed: the box is shown again by the next "About".
    close();
}

void TForm2::Label4Click() {
    // A page that cannot be opened is no matter for the user to be told of.
    if (m_open)
        m_open(QUrl(StartPageAddress()));
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The address acts as a button: a press and a release of the left button on it.
    if (watched == ui->Label4 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            ui->Label4->rect().contains(mouse->position().toPoint()))
            Label4Click();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts in the middle of the desktop; a window coming back from the task bar
    // keeps its place.
    if (event->spontaneous())
        return;
    if (const QScreen* s = screen())
        CentreWindow(*this, s->availableGeometry().center());
}

} // namespace dq::about
