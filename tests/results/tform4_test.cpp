// The results viewer as a user meets it, through its menu: when it asks about saving and what
// each answer does, how Save names and writes the file, what Open reads, a list that replaces
// a shown text, and the two error boxes. Every box and dialog is answered by ScriptedDialogs;
// the files are real ones in a temporary folder.

#include "resultslist.h"
#include "scripteddialogs.h"
#include "tform4.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace dq;
using Button = ui::Dialogs::Button;

namespace {

// The viewer with the main window's side played by the test.
struct Viewer {
    results::TForm4 form;
    QStringList lastSavePaths;
    int abouts = 0;

    Viewer() {
        results::TForm4Hooks hooks;
        hooks.about = [this] { ++abouts; };
        hooks.setLastSavePath = [this](const QString& folder) { lastSavePaths << folder; };
        form.setHooks(std::move(hooks));
    }
    // What a build hands over.
    void show(const QStringList& lines) {
        ResultsList list;
        for (const QString& line : lines)
            list.append(line);
        form.ShowResultsInViewer(list);
    }
    // The user types a character at the cursor.
    void edit() { QTest::keyClick(form.RichEdit1, Qt::Key_X); }
    QString text() const { return form.RichEdit1->toPlainText(); }
    // A menu entry, found by its text as the user finds it.
    void menu(const QString& entry) {
        for (QAction* action : form.findChildren<QAction*>()) {
            if (action->text() == entry && !action->menu()) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable("no menu entry " + entry));
    }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray utf16(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encode(encoding);
    return encode(text);
}

// The viewer's files: the locale's 8-bit set (UTF-8 in the tests), CR LF after every line.
QByteArray saved(const QString& text) {
    if (text.isEmpty())
        return {};
    return (text.split('\n').join("\r\n") + "\r\n").toUtf8();
}

// The boxes and dialogs shown, one letter each: the save question, the save and the open
// dialog, the replace question, an error box.
QString shownCodes(const QStringList& shown) {
    QString codes;
    for (const QString& s : shown) {
        if (s == "Confirmation|Do you want to save the text?")
            codes += 'Q';
        else if (s == "save|")
            codes += 'S';
        else if (s == "open|")
            codes += 'O';
        else if (s.startsWith("Confirm Save As|"))
            codes += 'R';
        else if (s.startsWith("Dirquill|Cannot "))
            codes += 'E';
        else
            codes += '?';
    }
    return codes;
}

const QString SaveQuestion = "Confirmation|Do you want to save the text?";

} // namespace

class TForm4Test : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private Q_SLOTS:
    void init() {
        // Each case starts in an empty folder.
        QDir dir(m_dir.path());
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QVERIFY(QFileInfo(path(entry)).isDir() ? QDir(path(entry)).removeRecursively()
                                                   : QFile::remove(path(entry)));
        }
    }
    void cleanup() { QCOMPARE(QApplication::overrideCursor(), nullptr); }

    // A list from a build shows line by line, in an editable window without wrapping; the copy
    // goes through the 8-bit set, so what it cannot hold shows as it would be saved. Closing
    // at once asks nothing and empties the text; the next showing starts afresh.
    void showAndClose() {
        ScriptedDialogs dialogs;
        Viewer v;
        QVERIFY(!v.form.isVisible());
        v.show({"header", QString("lone ") + QChar(0xD800), "", "______  END  ______"});
        QVERIFY(v.form.isVisible());
        QCOMPARE(v.form.windowTitle(), "Results Viewer");
        QCOMPARE(v.text(), QString("header\nlone ") + QChar::ReplacementCharacter +
                               "\n\n______  END  ______");
        QVERIFY(!v.form.RichEdit1->isReadOnly());
        QCOMPARE(v.form.RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(v.form.TextUnsaved());
        QVERIFY(!v.form.Modified());

        QVERIFY(v.form.close());
        QVERIFY(!v.form.isVisible());
        QCOMPARE(v.text(), QString());
        QCOMPARE(dialogs.shown, QStringList());
    }

    // The save question comes exactly when the text was edited since it was last replaced and
    // changed since it was last saved (or the user said No); New, Open and closing take its
    // answer alike. Yes saves first and goes on only once the file is written.
    void saveQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveTo");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("written");
        struct Row {
            const char* name;
            bool modified;
            bool unsaved;
            Button answer;
            const char* saveTo; // "file", "cancel" (the save dialog), "unwritable"
            const char* shown;
            bool goesOn;
            bool written;
        };
        const Row rows[] = {
            {"list shown, not edited", false, true, Button::Yes, "", "", true, false},
            {"edited, then saved", true, false, Button::Yes, "", "", true, false},
            {"saved, not edited", false, false, Button::Yes, "", "", true, false},
            {"edited, Yes", true, true, Button::Yes, "file", "QS", true, true},
            {"edited, Yes, dialog cancelled", true, true, Button::Yes, "cancel", "QS", false,
             false},
            {"edited, Yes, not writable", true, true, Button::Yes, "unwritable", "QSE", false,
             false},
            {"edited, No", true, true, Button::No, "", "Q", true, false},
            {"edited, Cancel", true, true, Button::Cancel, "", "Q", false, false},
        };
        for (const QString command : {"New", "Open", "close"}) {
            for (const Row& r : rows) {
                QString shown = r.shown;
                if (command == "Open" && r.goesOn)
                    shown += 'O';
                QTest::addRow("%s: %s", qPrintable(command), r.name)
                    << command << r.modified << r.unsaved << int(r.answer) << QString(r.saveTo)
                    << shown << r.goesOn << r.written;
            }
        }
    }
    void saveQuestion() {
        QFETCH(QString, command);
        QFETCH(bool, modified);
        QFETCH(bool, unsaved);
        QFETCH(int, answer);
        QFETCH(QString, saveTo);
        QFETCH(QString, shown);
        QFETCH(bool, goesOn);
        QFETCH(bool, written);
        ScriptedDialogs dialogs;
        Viewer v;
        const QString target = path("saved.txt");
        const QString other = path("other.txt");
        QVERIFY(writeAll(other, "other\r\n"));

        v.show({"one", "two"});
        if (modified)
            v.edit();
        if (!unsaved) {
            dialogs.files.push_back(path("kept.txt"));
            v.menu("Save");
            dialogs.shown.clear();
        }
        QCOMPARE(v.form.Modified(), modified);
        QCOMPARE(v.form.TextUnsaved(), unsaved);
        const QString before = v.text();

        dialogs.answers.push_back(Button(answer));
        if (shown.contains('S')) {
            if (saveTo == "file")
                dialogs.files.push_back(target);
            else if (saveTo == "unwritable")
                dialogs.files.push_back(path("no/such/saved.txt"));
            else
                dialogs.files.push_back(QString());
        }
        dialogs.files.push_back(other);
        if (command == "close")
            v.form.close();
        else
            v.menu(command);

        QCOMPARE(shownCodes(dialogs.shown), shown);
        QCOMPARE(QFile::exists(target), written);
        if (written)
            QCOMPARE(readAll(target), saved(before));
        if (!goesOn) {
            QVERIFY(v.form.isVisible());
            QCOMPARE(v.text(), before);
            QVERIFY(v.form.TextUnsaved());
        } else if (command == "New") {
            QCOMPARE(v.text(), QString());
            QCOMPARE(v.form.ViewerFileName(), QString());
            QVERIFY(!v.form.TextUnsaved());
        } else if (command == "Open") {
            QCOMPARE(v.text(), "other");
            QCOMPARE(v.form.ViewerFileName(), other);
            QVERIFY(!v.form.Modified());
        } else {
            QVERIFY(!v.form.isVisible());
            QCOMPARE(v.text(), QString());
        }
    }

    // Save without a file asks for a name and adds ".txt" unless the name has that extension
    // (in any case); the next Save writes the same file without a dialog. The text is written
    // in the 8-bit set without a byte-order mark, CR LF after every line, and the folder of
    // the chosen name becomes the Last Save Path.
    void saveNaming_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "list"
                                      << "list.txt";
        QTest::newRow("upper case .TXT") << "List.TXT"
                                         << "List.TXT";
        QTest::newRow("other extension") << "list.csv"
                                         << "list.csv.txt";
        QTest::newRow("dot in the folder only") << "dir.d/list"
                                                << "dir.d/list.txt";
    }
    void saveNaming() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QVERIFY(QDir().mkpath(path("dir.d")));
        ScriptedDialogs dialogs;
        Viewer v;
        v.show({"Größe", "two"});
        dialogs.files.push_back(path(chosen));
        v.menu("Save");
        QCOMPARE(readAll(path(written)), QByteArray("Gr\xC3\xB6\xC3\x9F"
                                                    "e\r\ntwo\r\n"));
        QCOMPARE(v.form.ViewerFileName(), path(written));
        QVERIFY(!v.form.TextUnsaved());
        const QStringList folder{QFileInfo(path(chosen)).path() + "/"};
        QCOMPARE(v.lastSavePaths, folder);
        if (written != chosen)
            QVERIFY(!QFile::exists(path(chosen)));

        v.edit();
        v.menu("Save");
        QCOMPARE(readAll(path(written)), QByteArray("xGr\xC3\xB6\xC3\x9F"
                                                    "e\r\ntwo\r\n"));
        QCOMPARE(dialogs.shown, QStringList{"save|"});
        QCOMPARE(v.lastSavePaths, folder);
    }

    // The dialog asks before replacing the file it was given, but not about the name with
    // ".txt" added: that is asked here. No brings the dialog back.
    void replaceQuestion_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("thenChosen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("listTxt");
        QTest::addColumn<QString>("viewerFile");
        QTest::newRow("Yes replaces") << "list" << QList<int>{Button::Yes} << ""
                                      << "SR"
                                      << "new\r\n"
                                      << "list.txt";
        QTest::newRow("No, then another name") << "list" << QList<int>{Button::No} << "other"
                                               << "SRS"
                                               << "old\r\n"
                                               << "other.txt";
        QTest::newRow("No, then cancelled") << "list" << QList<int>{Button::No} << ""
                                            << "SRS"
                                            << "old\r\n"
                                            << "";
        QTest::newRow("the dialog's own name") << "list.txt" << QList<int>{} << ""
                                               << "S"
                                               << "new\r\n"
                                               << "list.txt";
    }
    void replaceQuestion() {
        QFETCH(QString, chosen);
        QFETCH(QList<int>, answers);
        QFETCH(QString, thenChosen);
        QFETCH(QString, shown);
        QFETCH(QString, listTxt);
        QFETCH(QString, viewerFile);
        QVERIFY(writeAll(path("list.txt"), "old\r\n"));
        ScriptedDialogs dialogs;
        for (int a : answers)
            dialogs.answers.push_back(Button(a));
        dialogs.files.push_back(path(chosen));
        dialogs.files.push_back(thenChosen.isEmpty() ? QString() : path(thenChosen));
        Viewer v;
        v.show({"new"});
        v.menu("Save");
        QCOMPARE(shownCodes(dialogs.shown), shown);
        if (shown.contains('R')) {
            QCOMPARE(dialogs.shown.value(1),
                     "Confirm Save As|list.txt already exists.\nDo you want to replace it?");
            QCOMPARE(dialogs.ownerless.value(0), false);
        }
        QCOMPARE(readAll(path("list.txt")), listTxt.toUtf8());
        QCOMPARE(v.form.ViewerFileName(), viewerFile.isEmpty() ? QString() : path(viewerFile));
        QCOMPARE(v.form.TextUnsaved(), viewerFile.isEmpty());
        QCOMPARE(QFile::exists(path("list")), false);
    }

    // Open reads UTF-16 (either order) and UTF-8 by their byte-order mark and anything else in
    // the 8-bit set, with CR LF, CR or LF line ends, and replaces the text without marking it
    // edited. Saving it again writes the 8-bit set without a mark.
    void openReads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-16LE results file, CR LF")
            << QByteArray("\xFF\xFE") +
                   utf16(QStringConverter::Utf16LE, "[/a]\r\n  *- ä.txt\r\n\r\n")
            << "[/a]\n  *- ä.txt\n";
        QTest::newRow("UTF-16BE, CR")
            << QByteArray("\xFE\xFF") + utf16(QStringConverter::Utf16BE, "a\rb\u20AC\r") << "a\nb€";
        QTest::newRow("UTF-8 with mark, LF") << QByteArray("\xEF\xBB\xBF"
                                                           "a\n\xC3\xA4\n")
                                             << "a\nä";
        QTest::newRow("8-bit, mixed ends, no final end")
            << QByteArray("a\r\nb\rc\n\xC3\xA4\xFF") << "a\nb\nc\nä\uFFFD";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void openReads() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString file = path("in.txt");
        QVERIFY(writeAll(file, bytes));
        ScriptedDialogs dialogs;
        Viewer v;
        v.show({"list"});
        v.edit();
        dialogs.answers.push_back(Button::No);
        dialogs.files.push_back(file);
        v.menu("Open");
        QCOMPARE(v.text(), text);
        QCOMPARE(v.form.ViewerFileName(), file);
        QVERIFY(!v.form.Modified());

        v.menu("Save");
        QCOMPARE(readAll(file), saved(text));
        QCOMPARE(dialogs.shown, QStringList({SaveQuestion, "open|"}));
    }

    // A list handed over while the viewer shows an edited text replaces it without a question,
    // and forgets the file that text was opened from or saved to: Save asks for a name again
    // rather than writing the list over that file.
    void listReplacesShownText_data() {
        QTest::addColumn<bool>("opened");
        QTest::newRow("text saved to a file") << false;
        QTest::newRow("text opened from a file") << true;
    }
    void listReplacesShownText() {
        QFETCH(bool, opened);
        const QString file = path("first.txt");
        QVERIFY(writeAll(file, "first\r\n"));
        ScriptedDialogs dialogs;
        Viewer v;
        v.show({"first"});
        dialogs.files.push_back(file);
        v.menu(opened ? "Open" : "Save");
        QCOMPARE(v.form.ViewerFileName(), file);
        v.edit();
        dialogs.shown.clear();

        v.show({"second", "list"});
        QCOMPARE(dialogs.shown, QStringList());
        QVERIFY(v.form.isVisible());
        QCOMPARE(v.text(), "second\nlist");
        QVERIFY(!v.form.Modified());
        QCOMPARE(v.form.ViewerFileName(), QString());

        v.edit();
        v.menu("Save"); // the dialog is cancelled
        QCOMPARE(dialogs.shown, QStringList{"save|"});
        QCOMPARE(readAll(file), QByteArray("first\r\n"));
        QVERIFY(v.form.TextUnsaved());
    }

    // A file that cannot be read: the box gives the system's reason, the text stays, and Save
    // still writes to the file the shown text came from.
    void unreadableFile() {
        const QString first = path("first.txt");
        QVERIFY(writeAll(first, "first\r\n"));
        ScriptedDialogs dialogs;
        Viewer v;
        v.show({"list"});
        dialogs.files.push_back(first);
        v.menu("Open");
        const QString missing = path("missing.txt");
        dialogs.files.push_back(missing);
        v.menu("Open");
        QCOMPARE(dialogs.shown, QStringList({"open|", "open|",
                                             "Dirquill|Cannot open file \"" + missing +
                                                 "\". No such file or directory"}));
        QCOMPARE(dialogs.icons.constLast(), ui::Dialogs::Icon::Error);
        QCOMPARE(v.text(), "first");
        QCOMPARE(v.form.ViewerFileName(), first);
        QVERIFY(!QFile::exists(missing));
    }

    // A file that cannot be written: the box gives the system's reason, and nothing counts as
    // saved: the text stays unsaved and neither the viewer's file nor the Last Save Path
    // changes.
    void unwritableFile_data() {
        QTest::addColumn<bool>("throughDialog");
        QTest::newRow("name from the dialog") << true;
        QTest::newRow("the viewer's file, its folder gone") << false;
    }
    void unwritableFile() {
        QFETCH(bool, throughDialog);
        QVERIFY(QDir().mkpath(path("gone")));
        const QString opened = path("gone/list.txt");
        QVERIFY(writeAll(opened, "list\r\n"));
        ScriptedDialogs dialogs;
        Viewer v;
        v.show({"list"});
        if (!throughDialog) {
            dialogs.files.push_back(opened);
            v.menu("Open");
        }
        QVERIFY(QDir(path("gone")).removeRecursively());
        v.edit();
        dialogs.shown.clear();
        dialogs.files.push_back(path("gone/new"));
        v.menu("Save");
        const QString failed = throughDialog ? path("gone/new.txt") : opened;
        QCOMPARE(dialogs.shown.constLast(),
                 "Dirquill|Cannot create file \"" + failed + "\". No such file or directory");
        QCOMPARE(dialogs.icons.constLast(), ui::Dialogs::Icon::Error);
        QVERIFY(v.form.TextUnsaved());
        QCOMPARE(v.form.ViewerFileName(), throughDialog ? QString() : opened);
        QCOMPARE(v.lastSavePaths, QStringList());
    }

    // The menu: "File" with New, Open, Save and Exit, and "About" on the bar itself, none
    // with a shortcut. About is the main window's; Exit is a close request.
    void menu() {
        ScriptedDialogs dialogs;
        Viewer v;
        QStringList bar;
        for (QAction* a : v.form.menuBar()->actions()) {
            bar << a->text();
            if (a->menu()) {
                for (QAction* item : a->menu()->actions())
                    bar << "  " + item->text();
            }
            QVERIFY(a->shortcut().isEmpty());
        }
        QCOMPARE(bar, QStringList({"File", "  New", "  Open", "  Save", "  Exit", "About"}));
        for (QAction* a : v.form.findChildren<QAction*>())
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));

        v.show({"list"});
        v.menu("About");
        QCOMPARE(v.abouts, 1);
        v.edit();
        dialogs.answers.push_back(Button::Cancel);
        v.menu("Exit");
        QVERIFY(v.form.isVisible());
        v.menu("Exit"); // the preselected Yes, and the save dialog cancelled
        QVERIFY(v.form.isVisible());
        dialogs.answers.push_back(Button::No);
        v.menu("Exit");
        QVERIFY(!v.form.isVisible());
        QCOMPARE(dialogs.shown, QStringList({SaveQuestion, SaveQuestion, "save|", SaveQuestion}));
        QCOMPARE(dialogs.ownerless, QList<bool>({true, true, true}));
    }
};

QTEST_MAIN(TForm4Test)
#include "tform4_test.moc"
