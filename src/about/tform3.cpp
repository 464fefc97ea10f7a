#include "tform3.h"

#include "abouttexts.h"
#include "centrewindow.h"
#include "ui_tform3.h"

#include <QGuiApplication>
#include <QScreen>

namespace dq::about {

namespace {

// The layout's resolution and what it gave at it.
constexpr qreal LayoutDpi = 120;
constexpr int ClientWidth = 745;
constexpr int ClientHeight = 511;
constexpr int FontPixels = 27;

int scaled(int value, qreal dotsPerInch) {
    return qRound(value * dotsPerInch / LayoutDpi);
}

// The blanks at the ends of lines belong to the text: it was written that way.
QString helpText() {
    const QStringList lines = {
        QStringLiteral("Dirquill Help"),
        QString(),
        QStringLiteral("Firstly, click folder button to select the folder you want to "),
        QStringLiteral("extract filenames;"),
        QString(),
        QStringLiteral("Secondly, click file button to detemine the file you want to "),
        QStringLiteral("save filenames to;"),
        QString(),
        QStringLiteral("Thirdly, if you want special type of file, choose the "),
        QStringLiteral("filename type(extention part) you want to extract. Or input"),
        QStringLiteral("extension part separated by ';'."),
        QString(),
        QStringLiteral("Fourthly, you can choose additional options."),
        QString(),
        QStringLiteral("Finally, click the 'Make' button to extract filenames of "),
        QStringLiteral("the folder."),
        QString(),
        QStringLiteral("For more information: "),
        WebPageAddress(),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TForm3>()) {
    ui->setupUi(this);
    // A fixed frame with the system menu and minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Help "));
    ui->Memo1->setPlainText(helpText());
    const QScreen* screen = QGuiApplication::primaryScreen();
    ScaleTo(screen ? screen->logicalDotsPerInch() : LayoutDpi);
}

TForm3::~TForm3() = default;

void TForm3::ScaleTo(qreal dotsPerInch) {
    setFixedSize(scaled(ClientWidth, dotsPerInch), scaled(ClientHeight, dotsPerInch));
    // Where the face the windows were drawn for is missing, one of about its width keeps the
    // lines as they were laid out.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(scaled(FontPixels, dotsPerInch));
    ui->Memo1->setFont(font);
}

void TForm3::ShowHelp(const QWidget* mainWindow) {
    if (isVisible()) {
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
    } else {
        if (mainWindow)
            CentreWindow(*this, mainWindow->frameGeometry().center());
        show();
    }
    raise();
    activateWindow();
}

} // namespace dq::about
