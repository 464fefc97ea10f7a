#include "tform5.h"

#include "dialogs.h"
#include "drives.h"
#include "filemanagerentries.h"
#include "pathsyntax.h"
#include "settingsstore.h"
#include "ui_tform5.h"

#include <QCoreApplication>
#include <QIcon>
#include <QSettings>
#include <QStyle>

namespace dq::settings {

namespace {

// The caption of error boxes: the program's title.
const QString ProgramTitle = QStringLiteral("Dirquill");
// The program the file-manager entry starts, in InstallDir.
const QString ProgramFile = QStringLiteral("dirquill");

QString withSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return folder;
}

void showError(QWidget* owner, const QString& text) {
    ui::Dialogs::instance().message(owner, ProgramTitle, text, ui::Dialogs::Icon::Error,
                                    ui::Dialogs::Ok, ui::Dialogs::Ok);
}

} // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm5>()) {
    ui->setupUi(this);
    // A fixed border with only a close button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Kept for the stored "Skin" value, but never shown and without effect.
    ui->CheckBox3->setVisible(false);
    ui->BitBtn1->setIcon(QIcon::fromTheme(QStringLiteral("folder-open"),
                                          style()->standardIcon(QStyle::SP_DirOpenIcon)));

    connect(ui->Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm5::BitBtn1Click);
}

TForm5::~TForm5() = default;

void TForm5::setHooks(TForm5Hooks hooks) {
    m_hooks = std::move(hooks);
}

TForm5::SavePathPolicy TForm5::savePathPolicy() const {
    if (ui->RadioButton1->isChecked())
        return UseLastSavePath;
    if (ui->RadioButton2->isChecked())
        return ByTargetFolder;
    return UseDefaultSavePath;
}

bool TForm5::setName() const {
    return ui->CheckBox1->isChecked();
}

bool TForm5::contextMenu() const {
    return ui->CheckBox2->isChecked();
}

void TForm5::setDefaultSavePath(const QString& path) {
    m_defaultSavePath = path;
    ui->Edit1->setText(path);
}

void TForm5::Button1Click() {
    const QString text = trimmedText(ui->Edit1->text());
    ui->Edit1->setText(text);
    m_defaultSavePath = text;

    if (ui->RadioButton3->isChecked() && text.isEmpty()) {
        ui::Dialogs::instance().inform(
            this, QStringLiteral("The Default Save Path has not been configued."));
        ui->PageControl1->setCurrentWidget(ui->TabSheet2);
        ui->Edit1->setFocus();
        return;
    }

    // Every non-empty path gains its separator here, so that a results path made from it
    // before the next start is a path inside that folder. (A two-character path is no drive
    // like "D:" on this system, but a folder such as "/a".) The edit box keeps the text as typed.
    if (!m_defaultSavePath.isEmpty())
        m_defaultSavePath = withSeparator(m_defaultSavePath);

    // A failed save is told, but the live settings and the file-manager entry go ahead.
    QString error;
    if (!storeValues(&error))
        showError(this, error);

    if (!updateFileManagerEntry(&error)) {
        showError(this, error);
        return;
    }

    accept();
    if (m_hooks.afterOk)
        m_hooks.afterOk();
}

void TForm5::Button2Click() {
    reject();
}

void TForm5::BitBtn1Click() {
    const QString title = QStringLiteral("Configue Default Save folder");
    // The folder picker has no owner, as the main window's own BrowseForFolder.
    const QString folder = m_hooks.browseForFolder ? m_hooks.browseForFolder(title)
                                                   : ui::Dialogs::instance().folder(nullptr, title);
    if (folder.isEmpty())
        return;
    const bool onCdrom =
        m_hooks.isCdromPath ? m_hooks.isCdromPath(folder) : platform::IsCdromPath(folder);
    if (onCdrom) {
        ui::Dialogs::instance().inform(this, QStringLiteral("The Save folder is CDROM."));
        return;
    }
    setDefaultSavePath(withSeparator(folder));
}

bool TForm5::storeValues(QString* error) {
    const std::unique_ptr<QSettings> store = OpenStore();
    store->setValue(QStringLiteral("Setname"), ui->CheckBox1->isChecked() ? 1 : 0);
    store->setValue(QStringLiteral("ContextMenu"), ui->CheckBox2->isChecked() ? 1 : 0);
    store->setValue(QStringLiteral("Skin"), ui->CheckBox3->isChecked() ? 1 : 0);
    store->setValue(QStringLiteral("DefaultSavePath"), m_defaultSavePath);
    store->setValue(QStringLiteral("SavePath"), int(savePathPolicy()));
    store->sync();
    if (store->status() == QSettings::NoError)
        return true;
    *error = QStringLiteral("The settings could not be saved to %1.").arg(store->fileName());
    return false;
}

bool TForm5::updateFileManagerEntry(QString* error) {
    const QString dataFolder = platform::UserDataFolder();
    if (!contextMenu())
        return platform::RemoveFileManagerEntries(dataFolder, error);
    const QString installDir =
        m_hooks.installDir ? m_hooks.installDir() : QCoreApplication::applicationDirPath();
    return platform::WriteFileManagerEntries(dataFolder, withSeparator(installDir) + ProgramFile,
                                             error);
}

} // namespace dq::settings
