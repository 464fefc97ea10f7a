// Exports one results file as a picture, as the picture button does, with every question
// answered Yes, so that bench/picture.sh can measure the export's peak memory.
// Usage: picturebench RESULTS_FILE   (prints "written PATH WIDTH HEIGHT", or the error box text)

#include "buildstate.h"
#include "dialogs.h"
#include "pictureexport.h"

#include <QApplication>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

namespace {

class YesDialogs : public dq::ui::Dialogs {
public:
    Button message(QWidget*, const QString& caption, const QString& text, Icon icon, int,
                   Button) override {
        if (icon != Icon::Question)
            std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        return Yes;
    }
    QString saveFile(QWidget*, const FileRequest&) override { return QString(); }
    QString openFile(QWidget*, const FileRequest&) override { return QString(); }
    QString folder(QWidget*, const QString&) override { return QString(); }
};

// A window that is never busy, on a 96 dpi screen, with free space that cannot be read.
class BenchUi : public dq::results::PictureUi {
public:
    bool isBusy() const override { return false; }
    void focusResultsBox() override {}
    void enterBusy(int, const QString&, const QString&) override {}
    void leaveBusy() override {}
    void setProgress(int) override {}
    void setWaitCursor(bool) override {}
    void pump() override { QCoreApplication::processEvents(); }
    QWidget* dialogOwner() override { return nullptr; }
    std::optional<qint64> driveFreeSpace(const QString&) override { return std::nullopt; }
    qreal logicalDpi() const override { return 96; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: picturebench RESULTS_FILE\n");
        return 2;
    }
    YesDialogs dialogs;
    dq::ui::Dialogs::setInstance(&dialogs);
    dq::BuildState state;
    BenchUi ui;
    const dq::results::PictureReport report = dq::results::PictureExport(ui, state).run(args[1]);
    dq::ui::Dialogs::setInstance(nullptr);
    if (report.outcome != dq::results::PictureReport::Outcome::Written)
        return 1;
    // Only the header is read: the picture's size without decoding it.
    const QSize size = QImageReader(report.picturePath).size();
    QTextStream(stdout) << "written " << report.picturePath << ' ' << size.width() << ' '
                        << size.height() << '\n';
    return 0;
}
