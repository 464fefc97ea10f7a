// Project1: starts Dirquill with its five windows and runs until the main window closes.

#include "appicon.h"
#include "buildstate.h"
#include "dialogs.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"

#include <QApplication>
#include <QScreen>

#include <exception>

namespace {

void run(dq::BuildState& state) {
    dq::app::TForm1 form1(state);
    dq::about::TForm2 form2;
    dq::about::TForm3 form3;
    dq::results::TForm4 form4;
    dq::settings::TForm5 form5;
    form1.setForms(&form2, &form3, &form4, &form5);
    form1.setArguments(QCoreApplication::arguments().mid(1));
    QObject::connect(&form1, &dq::app::TForm1::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    form1.show();
    QApplication::exec();
}

void showError(const QString& text) {
    dq::ui::Dialogs::instance().message(nullptr, QCoreApplication::applicationName(), text,
                                        dq::ui::Dialogs::Icon::Error, dq::ui::Dialogs::Ok,
                                        dq::ui::Dialogs::Ok);
}

} // namespace

int main(int argc, char* argv[]) {
    // What lives beside the windows for the whole run comes first.
    dq::BuildState state;

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Dirquill"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DIRQUILL_VERSION));
    // The desktop finds the menu entry's name and icon for the windows by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("dirquill"));
    QApplication::setWindowIcon(dq::app::ProgramIcon());
    // The program ends with its main window, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);

    // An error that nothing caught is shown before the program ends.
    try {
        run(state);
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QString());
    }
    return 0;
}
