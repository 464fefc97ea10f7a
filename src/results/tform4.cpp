#include "tform4.h"

#include "resultslist.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dq::results {

TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Results Viewer"));
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A list of a large tree would otherwise be kept twice, once more for undo.
    RichEdit1->setUndoRedoEnabled(false);
    // The tree drawing only lines up in a fixed-pitch font.
    RichEdit1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
    resize(640, 480);
}

void TForm4::ShowResultsInViewer(const ResultsList& lines) {
    QString text;
    text.reserve(qsizetype(lines.characterCount()) + lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += lines.line(i);
    }
    RichEdit1->setPlainText(text);
    show();
    raise();
    activateWindow();
}

} // namespace dq::results
