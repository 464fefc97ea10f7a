#pragma once

#include "buildstate.h"
#include "buildui.h"
#include "dialogs.h"
#include "pictureexport.h"
#include "posixfilesystem.h"
#include "selection.h"
#include "textlocale.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QTimer;

namespace Ui {
class TForm1;
}

namespace dq::about {
class TForm2;
class TForm3;
} // namespace dq::about
namespace dq::results {
class Desktop;
class TForm4;
} // namespace dq::results
namespace dq::settings {
class TForm5;
}

namespace dq::app {

// The main window. Its controls are the live options of the build and the selection: every
// handler reads them when it runs. The window is busy exactly while its progress bar is shown:
// a build or a picture export runs.
class TForm1 : public QWidget, private BuildUi, private results::PictureUi {
    Q_OBJECT
public:
    explicit TForm1(BuildState& state, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows created after this one; the settings dialog gets its hooks here.
    void setForms(about::TForm2* about, about::TForm3* help, results::TForm4* viewer,
                  settings::TForm5* settingsDialog);
    // The command line without the program name; the start-up load takes its folder from it.
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    // How often a build lets the window run, in milliseconds.
    void setPumpInterval(qint64 ms) { m_pumpInterval = ms; }

    // The program's own folder, with its separator.
    QString installDir() const { return m_installDir; }
    bool isBusy() const override;
    // Where the results buttons open the results file and its folder; nullptr: this session's
    // desktop. Tests put their own in.
    void setDesktop(results::Desktop* desktop);

    QString BrowseForFolder(const QString& title);
    void ApplyTargetFolder(const QString& folder);

    QTimer* Timer1 = nullptr;

public Q_SLOTS:
    void Timer1Timer();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // "About": modal while idle, beside the window while busy. The results viewer's "About"
    // menu is handed this one, so that both follow the same rule.
    void Button1Click();
    void Button2Click();
    void CheckBox7Click();
    void CheckBox13Click();
    void ComboBox3Select(int index);
    void FormCloseQuery(QObject* sender, bool& canClose);
    void FormClose();

Q_SIGNALS:
    // The window has closed for good; the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window as the build sees it.
    void readOptions(BuildOptions& options) override;
    void setBoxText(Box box, const QString& text) override;
    void focusBox(Box box) override;
    bool ask(const QString& caption, const QString& text, bool yesIsDefault) override;
    void inform(const QString& caption, const QString& text) override;
    QString chooseResultsFile() override;
    void showInViewer(const ResultsList& lines, HandOff reason) override;
    void openFile(const QString& path) override;
    void setStopButton(bool stop) override;
    void setBusy(bool busy) override;
    int progressMaximum() const override;
    void setProgress(int position) override;
    void showCurrentFolder(const QString& path) override;
    void pump() override;
    void pushHistory(Box box, const QString& text) override;

    // The window as the picture export sees it (setProgress and pump are the build's).
    void focusResultsBox() override;
    void enterBusy(int progressMaximum, const QString& activity, const QString& stopHint) override;
    void leaveBusy() override;
    void setWaitCursor(bool on) override;
    QWidget* dialogOwner() override;

    void setUpLook();
    void connectHandlers();
    QComboBox* boxOf(Box box) const;
    void ComboBoxKeyDown(QComboBox* box, int key);
    void moveResultsInto(SaveFolder which);
    void informUser(const QString& text);
    void showExitButton(bool stop, const QString& stopHint);
    results::Desktop& desktop();
    bool askToStop();
    void showWindow(QWidget* window, bool modalWhenIdle);
    ui::Dialogs::FileRequest saveDialog1() const;
    SelectionSettings selectionSettings() const;
    DriveQueries driveQueries() const;

    std::unique_ptr<Ui::TForm1> ui;
    BuildState& m_state;
    platform::PosixFileSystem m_fs;
    TextLocale m_locale;
    QString m_installDir;
    QStringList m_arguments;
    qint64 m_pumpInterval;
    bool m_closeWhenIdle = false;
    bool m_settingsLoaded = false;

    about::TForm2* m_about = nullptr;
    about::TForm3* m_help = nullptr;
    results::TForm4* m_viewer = nullptr;
    settings::TForm5* m_settings = nullptr;
    std::unique_ptr<results::Desktop> m_sessionDesktop;
    results::Desktop* m_desktop = nullptr;
};

} // namespace dq::app
