#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace dq::ui {

// The message boxes and file dialogs of every window go through this one interface, so that
// tests can answer them. The program installs the real one at start.
class Dialogs {
public:
    enum class Icon { Information, Question, Warning, Error };
    enum Button { Ok = 0x1, Yes = 0x2, No = 0x4, Cancel = 0x8 };

    struct FileRequest {
        QString title;
        QStringList filters;   // "Text file(*.txt)", "All files(*.*)"
        QString defaultSuffix; // appended by the dialog when the name has none
        QString startPath;     // folder or file shown first; empty: what it showed last
        bool confirmOverwrite = true;
        bool mustExist = true; // an open dialog accepts only an existing file
    };

    virtual ~Dialogs() = default;

    // A modal box; returns the button pressed (Cancel or No when closed without a choice).
    // With no owner the box blocks every window of the program (task-modal).
    virtual Button message(QWidget* owner, const QString& caption, const QString& text, Icon icon,
                           int buttons, Button defaultButton) = 0;
    // The chosen file, or an empty text when cancelled.
    virtual QString saveFile(QWidget* owner, const FileRequest& request) = 0;
    virtual QString openFile(QWidget* owner, const FileRequest& request) = 0;
    // The folder picker; the chosen folder, or an empty text.
    virtual QString folder(QWidget* owner, const QString& title) = 0;

    // Shorthands for the program's two common kinds of box.
    void inform(QWidget* owner, const QString& text,
                const QString& caption = QStringLiteral("Information"));
    bool ask(QWidget* owner, const QString& caption, const QString& text, bool yesIsDefault = true);

    static Dialogs& instance();
    // Installs other dialogs (tests); nullptr puts the real ones back.
    static void setInstance(Dialogs* dialogs);
};

// The real boxes and dialogs, made with QMessageBox and QFileDialog.
class QtDialogs : public Dialogs {
public:
    Button message(QWidget* owner, const QString& caption, const QString& text, Icon icon,
                   int buttons, Button defaultButton) override;
    QString saveFile(QWidget* owner, const FileRequest& request) override;
    QString openFile(QWidget* owner, const FileRequest& request) override;
    QString folder(QWidget* owner, const QString& title) override;

private:
    QString m_lastSaveFolder;
    QString m_lastOpenFolder;
};

} // namespace dq::ui
