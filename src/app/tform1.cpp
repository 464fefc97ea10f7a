#include "tform1.h"

#include "ui_tform1.h"

#include "buildcommand.h"
#include "drives.h"
#include "folderwalk.h"
#include "openresults.h"
#include "pathsyntax.h"
#include "resultslist.h"
#include "settingsstore.h"
#include "systemlocale.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace dq::app {

namespace {

constexpr PathSyntax Syntax = PathSyntax::Posix;

QFont formFont(int pixels, bool bold) {
    // The layout was drawn for this face. Where it is missing, a narrow face keeps the captions
    // inside their places; the style hint finds a sans-serif one when neither is there.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The places of the controls are fixed. A caption that is wider in the face at hand than in the
// face the layout was drawn for is narrowed, keeping its height, rather than cut off.
void fitCaption(QWidget* w) {
    QFont font = w->font();
    for (int stretch = 95; stretch >= 70 && w->sizeHint().width() > w->width(); stretch -= 5) {
        font.setStretch(stretch);
        w->setFont(font);
    }
}

QIcon themeIcon(const QWidget* w, const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(name), w->style()->standardIcon(fallback));
}

} // namespace

TForm1::TForm1(BuildState& state, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), m_state(state),
      m_locale(platform::SystemTextLocale()), m_pumpInterval(FolderWalk::DefaultPumpIntervalMs) {
    ui->setupUi(this);
    setUpLook();
    connectHandlers();

    // The program's own folder: the stored one, else where this program file lies.
    if (const std::unique_ptr<QSettings> store = settings::OpenStore())
        m_installDir = settings::ReadInstallDir(
            *store, searchPath(QCoreApplication::applicationDirPath(), Syntax));
    if (m_installDir.isEmpty())
        m_installDir = QCoreApplication::applicationDirPath();
    m_installDir = searchPath(m_installDir, Syntax);

    // The settings are loaded once the window is on screen.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

TForm1::~TForm1() {
    // The controls outlive this part of the window while it is torn down (a box that loses the
    // focus then still reports); none of their signals may reach it any more.
    const auto children = findChildren<QObject*>();
    for (QObject* child : children)
        disconnect(child, nullptr, this, nullptr);
}

void TForm1::setUpLook() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(534, 431);

    setFont(formFont(11, false));
    const QFont bold12 = formFont(12, true);
    const QFont plain12 = formFont(12, false);
    const QFont base = font();
    // Inside the groups the captions are a size larger; edit and list boxes keep the base font.
    for (QGroupBox* group : {ui->GroupBox1, ui->GroupBox2}) {
        const auto children = group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            const bool caption = qobject_cast<QLabel*>(child) || qobject_cast<QCheckBox*>(child);
            child->setFont(caption ? plain12 : base);
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->Label1, ui->Label5, ui->GroupBox1, ui->Label6, ui->Label4, ui->Label7, ui->Button1,
             ui->Button2, ui->SpeedButton1, ui->SpeedButton5, ui->SpeedButton2})
        w->setFont(bold12);
    ui->Label10->setFont(formFont(9, false));
    ui->ProgressBar1->hide();

    ui->BitBtn1->setIcon(themeIcon(this, "folder-open", QStyle::SP_DirOpenIcon));
    ui->BitBtn2->setIcon(themeIcon(this, "document-save-as", QStyle::SP_DialogSaveButton));
    ui->SpeedButton7->setIcon(themeIcon(this, "folder-documents", QStyle::SP_DirHomeIcon));
    ui->SpeedButton6->setIcon(themeIcon(this, "document-open-recent", QStyle::SP_DirLinkIcon));
    ui->SpeedButton8->setIcon(themeIcon(this, "document-open", QStyle::SP_FileIcon));
    ui->SpeedButton3->setIcon(themeIcon(this, "folder", QStyle::SP_DirIcon));
    ui->SpeedButton4->setIcon(
        themeIcon(this, "image-x-generic", QStyle::SP_FileDialogContentsView));
    ui->SpeedButton1->setIcon(themeIcon(this, "system-run", QStyle::SP_MediaPlay));
    ui->SpeedButton5->setIcon(
        themeIcon(this, "preferences-system", QStyle::SP_FileDialogDetailedView));
    setStopButton(false);

    for (QWidget* w : ui->Panel1->findChildren<QWidget*>()) {
        const auto* list = qobject_cast<QComboBox*>(w);
        if (w != ui->Label10 && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                 (list && !list->isEditable())))
            fitCaption(w);
    }

    // Typed text is no history entry, and a history must not complete what the user types.
    // Nor does typed text that happens to equal an entry count as choosing it: only a choice
    // from the list selects (the box would otherwise select it when the typing ends).
    for (QComboBox* box : {ui->ComboBox3, ui->ComboBox4}) {
        box->setCompleter(nullptr);
        disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
        box->installEventFilter(this);
    }
}

void TForm1::connectHandlers() {
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(ui->SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(ui->SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(ui->SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(ui->SpeedButton7, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);
    connect(ui->SpeedButton8, &QToolButton::clicked, this, &TForm1::SpeedButton8Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    // Both check boxes react to every change of state, also one made by the settings load.
    connect(ui->CheckBox7, &QCheckBox::toggled, this, &TForm1::CheckBox7Click);
    connect(ui->CheckBox13, &QCheckBox::toggled, this, &TForm1::CheckBox13Click);
    connect(ui->ComboBox3, &QComboBox::activated, this, &TForm1::ComboBox3Select);
    // F1 asks for help anywhere in this window.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("HelpKey"));
    connect(help, &QShortcut::activated, this, &TForm1::Button2Click);
}

void TForm1::setForms(about::TForm2* about, about::TForm3* help, results::TForm4* viewer,
                      settings::TForm5* settingsDialog) {
    m_about = about;
    m_help = help;
    m_viewer = viewer;
    m_settings = settingsDialog;
    if (m_viewer) {
        results::TForm4Hooks viewerHooks;
        viewerHooks.about = [this] { Button1Click(); };
        viewerHooks.setLastSavePath = [this](const QString& folder) {
            m_state.lastSavePath = folder;
        };
        m_viewer->setHooks(std::move(viewerHooks));
    }
    if (!m_settings)
        return;
    settings::TForm5Hooks hooks;
    hooks.browseForFolder = [this](const QString& title) { return BrowseForFolder(title); };
    hooks.isCdromPath = [](const QString& path) { return platform::IsCdromPath(path); };
    hooks.installDir = [this] { return m_installDir; };
    hooks.afterOk = [this] {
        const QString target = ui->ComboBox3->currentText();
        if (!target.isEmpty())
            ApplyTargetFolder(target);
    };
    m_settings->setHooks(std::move(hooks));
}

bool TForm1::isBusy() const {
    return !ui->ProgressBar1->isHidden();
}

// ---- Start-up and close ----

void TForm1::Timer1Timer() {
    Timer1->stop();
    const std::unique_ptr<QSettings> store = settings::OpenStore();
    if (!store)
        return;
    settings::LoadHooks hooks;
    hooks.pump = [] { QCoreApplication::processEvents(); };
    hooks.folderExists = [this](const QString& path) { return m_fs.folderExists(path); };
    hooks.applyTargetFolder = [this](const QString& folder) { ApplyTargetFolder(folder); };
    hooks.setDefaultSavePath = [this](const QString& path) {
        if (m_settings)
            m_settings->setDefaultSavePath(path);
    };
    QWidget none;
    settings::LoadSettings(*store, *this, m_settings ? *static_cast<QWidget*>(m_settings) : none,
                           m_arguments, hooks);
    m_settingsLoaded = true;
}

void TForm1::FormCloseQuery(QObject*, bool& canClose) {
    if (m_viewer && m_viewer->isVisible()) {
        // The viewer goes first; it may still hold a list the user wants.
        m_viewer->close();
        canClose = false;
        return;
    }
    if (isBusy()) {
        // The list being made would be lost with the window: the user may stop it, and the
        // window closes as soon as the partial list is written.
        canClose = false;
        if (askToStop())
            m_closeWhenIdle = true;
    }
}

// The window closes even when the settings cannot be written: the user is told, and keeps the
// choices of the run before.
void TForm1::FormClose() {
    // Closed before the stored settings were ever read: the controls still show the defaults,
    // which must not replace the user's choices.
    if (!m_settingsLoaded)
        return;
    const std::unique_ptr<QSettings> store = settings::OpenStore();
    if (!store || settings::SaveSettings(*store, *this))
        return;
    ui::Dialogs::instance().message(
        this, QStringLiteral("Dirquill"),
        QStringLiteral("The settings could not be saved to %1.").arg(store->fileName()),
        ui::Dialogs::Icon::Warning, ui::Dialogs::Ok, ui::Dialogs::Ok);
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    Q_EMIT closed();
}

// ---- Build, Stop and the other windows ----

void TForm1::SpeedButton1Click() {
    if (isBusy())
        return;
    BuildCommand command(m_fs, *this, m_state, m_locale);
    command.setPumpInterval(m_pumpInterval);
    command.run();
    if (m_closeWhenIdle) {
        m_closeWhenIdle = false;
        close();
    }
}

void TForm1::SpeedButton2Click() {
    if (!isBusy()) {
        close();
        return;
    }
    askToStop();
}

bool TForm1::askToStop() {
    if (!ask(QStringLiteral("Stop Confirmation"), QStringLiteral("Do you want to stop?"), true))
        return false;
    m_state.stopRequested = true;
    return true;
}

// While a build runs, a window that would block the main one is shown beside it instead.
void TForm1::showWindow(QWidget* window, bool modalWhenIdle) {
    if (!window)
        return;
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog && modalWhenIdle && !isBusy()) {
        dialog->exec();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::SpeedButton5Click() {
    showWindow(m_settings, true);
}

// While a build or a picture export runs, the box opens beside the window: the work goes on.
void TForm1::Button1Click() {
    if (m_about)
        m_about->ShowAboutBox(!isBusy());
}

void TForm1::Button2Click() {
    if (m_help)
        m_help->ShowHelp(this);
}

// ---- The results tools ----

// The picture of the results file. Like a build, it can be stopped, and a close request while
// it runs closes the window once it has ended.
void TForm1::SpeedButton4Click() {
    results::PictureExport exporter(*this, m_state);
    exporter.setPumpInterval(m_pumpInterval);
    exporter.run(ui->ComboBox4->currentText());
    if (m_closeWhenIdle) {
        m_closeWhenIdle = false;
        close();
    }
}

// The two buttons that hand the results to the desktop work at any time, also while busy.
void TForm1::SpeedButton8Click() {
    const QString refusal = results::OpenResultsFile(ui->ComboBox4->currentText(), m_fs, desktop());
    if (!refusal.isEmpty())
        informUser(refusal);
}

void TForm1::SpeedButton3Click() {
    const QString refusal =
        results::OpenResultsFolder(ui->ComboBox4->currentText(), m_fs, desktop());
    if (!refusal.isEmpty())
        informUser(refusal);
}

void TForm1::setDesktop(results::Desktop* desktop) {
    m_desktop = desktop;
}

results::Desktop& TForm1::desktop() {
    if (m_desktop)
        return *m_desktop;
    if (!m_sessionDesktop)
        m_sessionDesktop = std::make_unique<results::SessionDesktop>();
    return *m_sessionDesktop;
}

void TForm1::CheckBox7Click() {
    ui->ComboBox1->setEnabled(ui->CheckBox7->isChecked());
}

// ---- Target folder and results file ----

QString TForm1::BrowseForFolder(const QString& title) {
    return ui::Dialogs::instance().folder(nullptr, title);
}

SelectionSettings TForm1::selectionSettings() const {
    SelectionSettings s;
    if (m_settings) {
        s.policy = static_cast<SavePathPolicy>(int(m_settings->savePathPolicy()));
        s.setName = m_settings->setName();
        s.defaultSavePath = m_settings->defaultSavePath();
    }
    s.lastSavePath = m_state.lastSavePath;
    if (ui->ComboBox4->count() > 0)
        s.firstFileHistoryEntry = ui->ComboBox4->itemText(0);
    return s;
}

DriveQueries TForm1::driveQueries() const {
    DriveQueries d;
    d.isCdromPath = [](const QString& path) { return platform::IsCdromPath(path); };
    d.volumeLabel = [](const QString& root) { return platform::VolumeLabel(root); };
    return d;
}

void TForm1::ApplyTargetFolder(const QString& folder) {
    ui->ComboBox3->setEditText(folder);
    const TargetDerivation d = DeriveResultsPath(folder, ui->ComboBox4->currentText(),
                                                 selectionSettings(), Syntax, driveQueries());
    ui->ComboBox4->setEditText(d.results);
    if (d.then != SaveFolder::None)
        moveResultsInto(d.then);
}

void TForm1::moveResultsInto(SaveFolder which) {
    const SaveFolderMove move = PlanSaveFolderMove(which, ui->ComboBox4->currentText(),
                                                   selectionSettings(), Syntax, driveQueries());
    if (!move.refusal.isEmpty()) {
        informUser(move.refusal);
        return;
    }
    if (!m_fs.folderExists(move.folder) && !m_fs.createFolder(move.folder)) {
        informUser(move.missing);
        return;
    }
    ui->ComboBox4->setEditText(move.results);
}

void TForm1::SpeedButton6Click() {
    moveResultsInto(SaveFolder::Last);
}

void TForm1::SpeedButton7Click() {
    moveResultsInto(SaveFolder::Default);
}

void TForm1::informUser(const QString& text) {
    ui::Dialogs::instance().inform(this, text);
}

ui::Dialogs::FileRequest TForm1::saveDialog1() const {
    ui::Dialogs::FileRequest request;
    request.title = QStringLiteral("Select or Create a file to save results");
    request.filters =
        QStringList{QStringLiteral("Text file(*.txt)"), QStringLiteral("All files(*.*)")};
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    return request;
}

void TForm1::BitBtn1Click() {
    if (isBusy())
        return;
    const QString folder = BrowseForFolder(QStringLiteral("Select a folder"));
    if (!folder.isEmpty())
        ApplyTargetFolder(folder);
}

void TForm1::BitBtn2Click() {
    if (isBusy())
        return;
    const QString file = ui::Dialogs::instance().saveFile(this, saveDialog1());
    if (!file.isEmpty())
        ui->ComboBox4->setEditText(file);
}

void TForm1::ComboBox3Select(int) {
    const QString target = ui->ComboBox3->currentText();
    if (!target.isEmpty() && m_fs.folderExists(target))
        ApplyTargetFolder(target);
    else
        informUser(QStringLiteral("The target folder does not exist!"));
}

void TForm1::CheckBox13Click() {
    if (!ui->CheckBox13->isChecked())
        return;
    const QString results = trimmedText(ui->ComboBox4->currentText());
    ui->ComboBox4->setEditText(results);
    QString refusal;
    if (results.isEmpty())
        refusal = QStringLiteral("You have not specified the file!");
    else if (!m_fs.fileExists(results))
        refusal = QStringLiteral("The file does not exist!");
    else
        return;
    informUser(refusal);
    ui->ComboBox4->setFocus(Qt::OtherFocusReason);
    ui->CheckBox13->setChecked(false);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ui->ComboBox3 || watched == ui->ComboBox4))
        ComboBoxKeyDown(static_cast<QComboBox*>(watched), static_cast<QKeyEvent*>(event)->key());
    // The key goes on to the box either way: Delete still edits its text.
    return QWidget::eventFilter(watched, event);
}

// Delete removes the history entry the box has selected. Once the text has been edited, no
// entry is selected any more.
void TForm1::ComboBoxKeyDown(QComboBox* box, int key) {
    if (key != Qt::Key_Delete)
        return;
    const int index = box->currentIndex();
    if (index < 0 || box->itemText(index) != box->currentText())
        return;
    // Removing the entry must not replace the text the Delete key is about to edit.
    QLineEdit* edit = box->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = int(edit->selectedText().size());
    box->removeItem(index);
    box->setCurrentIndex(-1);
    edit->setText(text);
    if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}

// ---- The window as the build sees it ----

void TForm1::readOptions(BuildOptions& o) {
    o.target = ui->ComboBox3->currentText();
    o.results = ui->ComboBox4->currentText();
    o.append = ui->CheckBox13->isChecked();
    o.openWhenDone = ui->CheckBox9->isChecked();
    o.includeSubfolders = ui->CheckBox8->isChecked();
    o.onlyFolderNames = ui->CheckBox14->isChecked();
    o.videoFiles = ui->CheckBox1->isChecked();
    o.imageFiles = ui->CheckBox2->isChecked();
    o.documentFiles = ui->CheckBox3->isChecked();
    o.programFiles = ui->CheckBox5->isChecked();
    o.otherTypes = ui->Edit3->text();
    o.nameWords = ui->Edit4->text();
    o.wholeWordOnly = ui->CheckBox11->isChecked();
    o.caseSensitive = ui->CheckBox18->isChecked();
    o.showSize = ui->CheckBox4->isChecked();
    o.showDate = ui->CheckBox7->isChecked();
    o.dateKind = ui->ComboBox1->currentIndex();
    o.folderMark = ui->ComboBox2->currentIndex();
    o.folderDetails = ui->CheckBox12->isChecked();
    o.excludeEmptyFolders = ui->CheckBox10->isChecked();
    o.includeWebFolders = ui->CheckBox6->isChecked();
    o.excludeSystem = ui->CheckBox15->isChecked();
    o.excludeHidden = ui->CheckBox16->isChecked();
    o.excludeReadOnly = ui->CheckBox17->isChecked();
}

QComboBox* TForm1::boxOf(Box box) const {
    return box == Box::Target ? ui->ComboBox3 : ui->ComboBox4;
}

void TForm1::setBoxText(Box box, const QString& text) {
    switch (box) {
    case Box::Target:
    case Box::Results:
        boxOf(box)->setEditText(text);
        break;
    case Box::OtherTypes:
        ui->Edit3->setText(text);
        break;
    case Box::FileName:
        ui->Edit4->setText(text);
        break;
    }
}

void TForm1::focusBox(Box box) {
    QWidget* w = nullptr;
    switch (box) {
    case Box::Target:
    case Box::Results:
        w = boxOf(box);
        break;
    case Box::OtherTypes:
        w = ui->Edit3;
        break;
    case Box::FileName:
        w = ui->Edit4;
        break;
    }
    w->setFocus(Qt::OtherFocusReason);
}

// The build's boxes have no owner: they block every window of the program.
bool TForm1::ask(const QString& caption, const QString& text, bool yesIsDefault) {
    return ui::Dialogs::instance().ask(nullptr, caption, text, yesIsDefault);
}

void TForm1::inform(const QString& caption, const QString& text) {
    ui::Dialogs::instance().inform(nullptr, text, caption);
}

QString TForm1::chooseResultsFile() {
    return ui::Dialogs::instance().saveFile(this, saveDialog1());
}

void TForm1::showInViewer(const ResultsList& lines, HandOff) {
    if (m_viewer)
        m_viewer->ShowResultsInViewer(lines);
}

void TForm1::openFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TForm1::setStopButton(bool stop) {
    showExitButton(stop, QStringLiteral("Stop making"));
}

void TForm1::showExitButton(bool stop, const QString& stopHint) {
    ui->SpeedButton2->setText(stop ? QStringLiteral("Stop") : QStringLiteral("Exit"));
    ui->SpeedButton2->setToolTip(stop ? stopHint : QStringLiteral("Exit program"));
    ui->SpeedButton2->setIcon(
        stop ? themeIcon(this, "process-stop", QStyle::SP_BrowserStop)
             : themeIcon(this, "application-exit", QStyle::SP_DialogCloseButton));
}

void TForm1::setBusy(bool busy) {
    ui->ProgressBar1->setVisible(busy);
}

int TForm1::progressMaximum() const {
    return ui->ProgressBar1->maximum();
}

void TForm1::setProgress(int position) {
    ui->ProgressBar1->setValue(position);
}

void TForm1::showCurrentFolder(const QString& path) {
    ui->Label10->setText(path);
}

void TForm1::pump() {
    QCoreApplication::processEvents();
}

// The entry moves to the front of its history. Names that differ in case are different
// folders and files here, so they stay separate entries.
void TForm1::pushHistory(Box box, const QString& text) {
    QComboBox* combo = boxOf(box);
    if (combo->count() == 0) {
        const QString shown = combo->currentText();
        combo->addItem(text);
        combo->setCurrentIndex(-1);
        combo->setEditText(shown);
        return;
    }
    const int found = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found >= 0)
        combo->removeItem(found);
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
}

// ---- The window as the picture export sees it ----

void TForm1::focusResultsBox() {
    ui->ComboBox4->setFocus(Qt::OtherFocusReason);
}

void TForm1::enterBusy(int progressMaximum, const QString& activity, const QString& stopHint) {
    ui->ProgressBar1->setMaximum(progressMaximum);
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar1->show();
    ui->Label10->setText(activity);
    showExitButton(true, stopHint);
}

void TForm1::leaveBusy() {
    ui->Label10->clear();
    ui->ProgressBar1->hide();
    showExitButton(false, QString());
}

void TForm1::setWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QWidget* TForm1::dialogOwner() {
    return this;
}

} // namespace dq::app
