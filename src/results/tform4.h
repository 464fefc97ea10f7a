#pragma once

#include "dialogs.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class TForm4;
}

namespace dq {
class ResultsList;
}

namespace dq::results {

// What the results viewer needs from the main window.
struct TForm4Hooks {
    std::function<void()> about;                                // the main window's "About"
    std::function<void(const QString& folder)> setLastSavePath; // LastSavePath, with separator
};

// The results viewer: a plain-text editor for a list that was not opened from its results
// file, or for any other text file. It is hidden, not destroyed, when it closes, and its text
// is emptied then.
//
// It asks whether to save exactly when the user has edited the text since it was last replaced
// (Modified) and the text has changed since it was last saved or the user declined to save it
// (TextUnsaved).
class TForm4 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    void setHooks(TForm4Hooks hooks);

    // Replaces the text by the lines, without asking about the text it held, and shows the
    // window without waiting for it (or brings it to the front). The file the text came from
    // is forgotten: Save asks for a name again.
    void ShowResultsInViewer(const ResultsList& lines);

    // The file Save writes to without asking; empty: none yet.
    QString ViewerFileName() const { return m_viewerFileName; }
    bool TextUnsaved() const { return m_textUnsaved; }
    bool Modified() const;

    QPlainTextEdit* RichEdit1 = nullptr;

public Q_SLOTS:
    void FormShow();
    void RichEdit1Change();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void New1Click();
    void Open1Click();
    void Save1Click();
    void Exit1Click();
    void About1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // "Do you want to save the text?": true when the command that asked may go on.
    bool askToSave();
    // Writes the editor's text to the file; on failure shows why and returns false.
    bool writeText(const QString& path);
    // Asks before a name the save dialog did not ask about replaces an existing file.
    bool mayReplace(const QString& path);
    void showError(const QString& text);
    ui::Dialogs::FileRequest fileDialog(const QString& lastName) const;

    std::unique_ptr<Ui::TForm4> ui;
    TForm4Hooks m_hooks;
    QString m_viewerFileName;
    bool m_textUnsaved = false;
    // Each dialog starts with the name last chosen in it.
    QString m_saveDialogName;
    QString m_openDialogName;
};

} // namespace dq::results
