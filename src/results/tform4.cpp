#include "tform4.h"

#include "ui_tform4.h"

#include "pathsyntax.h"
#include "resultslist.h"
#include "textfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStyle>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace dq::results {

namespace {

const QString ProgramTitle = QStringLiteral("Dirquill");
constexpr PathSyntax Syntax = PathSyntax::Posix;

// The hourglass from here to the end of the scope, however it is left.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The viewer holds what its Save can write: the lines go through the locale's 8-bit set, so a
// character it lacks shows as the replacement character it would be saved as. Line by line
// through two small buffers, so a list of a million lines is copied once, into one text.
QString viewerText(const ResultsList& lines) {
    QStringEncoder encode(QStringConverter::System, QStringConverter::Flag::Stateless);
    QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::Stateless);
    QString text;
    text.reserve(qsizetype(lines.characterCount()) + lines.size());
    QByteArray bytes;
    QString chars;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        const QStringView line = lines.line(i);
        bytes.resize(encode.requiredSpace(line.size()));
        const char* bytesEnd = encode.appendToBuffer(bytes.data(), line);
        const QByteArrayView encoded(bytes.constData(), bytesEnd - bytes.constData());
        chars.resize(decode.requiredSpace(encoded.size()));
        const QChar* charsEnd = decode.appendToBuffer(chars.data(), encoded);
        text.append(chars.constData(), charsEnd - chars.constData());
    }
    return text;
}

bool isLineEnd(QChar c) {
    // The editor ends its paragraphs with U+2029; a line break typed inside one is U+2028.
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// The locale's 8-bit set, CR LF after every line, so that opening the file again gives the
// same lines. Written a piece at a time: the text of a large list is not copied whole again.
bool writeLines(QIODevice& out, QStringView text) {
    if (text.isEmpty())
        return true;
    constexpr qsizetype Piece = 1 << 20;
    QStringEncoder encode(QStringConverter::System);
    QByteArray buffer;
    buffer.reserve(Piece + 4096);
    auto flush = [&] {
        const bool ok = out.write(buffer) == buffer.size();
        buffer.clear();
        return ok;
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineEnd(text[i]))
            continue;
        // A line longer than a piece is written in pieces; a pair of surrogates is never cut.
        for (qsizetype from = start; from < i;) {
            qsizetype to = std::min(i, from + Piece);
            if (to < i && text[to - 1].isHighSurrogate())
                --to;
            buffer += encode(text.sliced(from, to - from));
            from = to;
            if (buffer.size() >= Piece && !flush())
                return false;
        }
        buffer += "\r\n";
        if (buffer.size() >= Piece && !flush())
            return false;
        start = i + 1;
    }
    return buffer.isEmpty() || flush();
}

QFont viewerFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

bool isTextName(const QString& name) {
    return extensionOf(namePart(name, Syntax), Syntax).toString().toLower() ==
           QLatin1String(".txt");
}

} // namespace

TForm4::TForm4(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm4>()) {
    ui->setupUi(this);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                   style()->standardIcon(QStyle::SP_FileIcon)));
    RichEdit1 = ui->RichEdit1;
    RichEdit1->setFont(viewerFont());
    // The editor's area is 721 x 514; the menu bar comes on top of it.
    resize(721, 514 + menuBar()->sizeHint().height());

    connect(RichEdit1, &QPlainTextEdit::textChanged, this, &TForm4::RichEdit1Change);
    connect(ui->New1, &QAction::triggered, this, &TForm4::New1Click);
    connect(ui->Open1, &QAction::triggered, this, &TForm4::Open1Click);
    connect(ui->Save1, &QAction::triggered, this, &TForm4::Save1Click);
    connect(ui->Exit1, &QAction::triggered, this, &TForm4::Exit1Click);
    connect(ui->About1, &QAction::triggered, this, &TForm4::About1Click);
}

TForm4::~TForm4() {
    // The editor outlives this part of the window while it is torn down; its text must not
    // reach it any more.
    disconnect(RichEdit1, nullptr, this, nullptr);
}

void TForm4::setHooks(TForm4Hooks hooks) {
    m_hooks = std::move(hooks);
}

bool TForm4::Modified() const {
    return RichEdit1->document()->isModified();
}

// ---- Showing and closing ----

void TForm4::ShowResultsInViewer(const ResultsList& lines) {
    // A list that cannot be shown is not worth a message: the build has done its part.
    try {
        {
            const WaitCursor wait;
            RichEdit1->setPlainText(viewerText(lines));
        }
        // The new list came from no file. Keeping the old name would let the next Save write
        // this list, without a dialog, over the file opened or saved before.
        m_viewerFileName.clear();
        if (isVisible()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            raise();
            activateWindow();
        } else {
            show();
        }
    } catch (...) {
    }
}

void TForm4::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only a showing by the program; a window restored from the task bar was never hidden.
    if (event->spontaneous())
        return;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void TForm4::FormShow() {
    m_viewerFileName.clear();
    m_textUnsaved = true;
}

void TForm4::RichEdit1Change() {
    m_textUnsaved = true;
}

void TForm4::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

void TForm4::FormCloseQuery(bool& canClose) {
    canClose = !(Modified() && m_textUnsaved) || askToSave();
}

void TForm4::FormClose() {
    RichEdit1->clear();
}

bool TForm4::askToSave() {
    // Like the build's questions, it blocks every window of the program.
    const ui::Dialogs::Button answer = ui::Dialogs::instance().message(
        nullptr, QStringLiteral("Confirmation"), QStringLiteral("Do you want to save the text?"),
        ui::Dialogs::Icon::Question, ui::Dialogs::Yes | ui::Dialogs::No | ui::Dialogs::Cancel,
        ui::Dialogs::Yes);
    switch (answer) {
    case ui::Dialogs::Yes:
        Save1Click();
        // A cancelled dialog or a failed write keeps the text, and the command ends.
        return !m_textUnsaved;
    case ui::Dialogs::No:
        m_textUnsaved = false;
        return true;
    default:
        return false;
    }
}

// ---- The menu ----

void TForm4::New1Click() {
    if (Modified() && m_textUnsaved && !askToSave())
        return;
    RichEdit1->clear();
    m_viewerFileName.clear();
    m_textUnsaved = false;
}

void TForm4::Open1Click() {
    if (Modified() && m_textUnsaved && !askToSave())
        return;
    const QString chosen = ui::Dialogs::instance().openFile(this, fileDialog(m_openDialogName));
    if (chosen.isEmpty())
        return;
    m_openDialogName = chosen;
    QString error;
    {
        const WaitCursor wait;
        try {
            QFile file(chosen);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                RichEdit1->setPlainText(platform::DecodeTextLines(bytes).join(QLatin1Char('\n')));
                // Only now: a file that could not be read must not become the one Save writes
                // the shown text to.
                m_viewerFileName = chosen;
            } else {
                error = file.errorString();
            }
        } catch (const std::bad_alloc&) {
            // A file too large to hold is one that cannot be read; the program goes on.
            error = QString::fromLocal8Bit(std::strerror(ENOMEM));
        }
    }
    if (!error.isEmpty())
        showError(QStringLiteral("Cannot open file \"%1\". %2").arg(chosen, error));
}

void TForm4::Save1Click() {
    if (!m_viewerFileName.isEmpty()) {
        if (writeText(m_viewerFileName))
            m_textUnsaved = false;
        return;
    }
    for (;;) {
        const QString chosen = ui::Dialogs::instance().saveFile(this, fileDialog(m_saveDialogName));
        if (chosen.isEmpty())
            return;
        m_saveDialogName = chosen;
        const QString file = isTextName(chosen) ? chosen : chosen + QStringLiteral(".txt");
        // The dialog asked about the name it was given, not about this one. Declined: the
        // dialog comes back, as it would have stayed open.
        if (file != chosen && !mayReplace(file))
            continue;
        if (!writeText(file))
            return;
        m_textUnsaved = false;
        m_viewerFileName = file;
        if (m_hooks.setLastSavePath)
            m_hooks.setLastSavePath(folderPart(chosen, Syntax));
        return;
    }
}

void TForm4::Exit1Click() {
    close();
}

void TForm4::About1Click() {
    if (m_hooks.about)
        m_hooks.about();
}

// ---- Files and boxes ----

bool TForm4::mayReplace(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return true;
    return ui::Dialogs::instance().message(
               this, QStringLiteral("Confirm Save As"),
               QStringLiteral("%1 already exists.\nDo you want to replace it?")
                   .arg(info.fileName()),
               ui::Dialogs::Icon::Warning, ui::Dialogs::Yes | ui::Dialogs::No,
               ui::Dialogs::No) == ui::Dialogs::Yes;
}

bool TForm4::writeText(const QString& path) {
    // Written beside the file and renamed into place: a failed save leaves the old file whole.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeLines(file, RichEdit1->document()->toRawText()) &&
        file.commit())
        return true;
    showError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    return false;
}

void TForm4::showError(const QString& text) {
    ui::Dialogs::instance().message(this, ProgramTitle, text, ui::Dialogs::Icon::Error,
                                    ui::Dialogs::Ok, ui::Dialogs::Ok);
}

ui::Dialogs::FileRequest TForm4::fileDialog(const QString& lastName) const {
    ui::Dialogs::FileRequest request;
    request.filters =
        QStringList{QStringLiteral("Text file(*.txt)"), QStringLiteral("All files(*.*)")};
    request.startPath = lastName;
    request.confirmOverwrite = true;
    request.mustExist = false;
    return request;
}

} // namespace dq::results
