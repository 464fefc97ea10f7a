/*
 * Implements the dialog interface. `instance` hands out either the dialogs installed by
 * `setInstance` or one lazily built `QtDialogs`, and the `inform` and `ask` shorthands both go
 * through the virtual `message`. `QtDialogs` maps the bit-flag `Button` values onto `QMessageBox`
 * standard buttons and back. Its file dialogs remember the folder of the last accepted file,
 * separately for save and open, and start there when a request gives no start path.
 */
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace dq::ui {

namespace {
// Set by setInstance; while it is null, instance returns the function-local QtDialogs.
Dialogs* installed = nullptr;

QMessageBox::Icon iconOf(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    }
    // Reached only for a value outside the four enumerators.
    return QMessageBox::NoIcon;
}

QString nameFilters(const QStringList& filters) {
    // Qt's name-filter syntax separates filters with ";;", so {"Text file(*.txt)", "All
    // files(*.*)"} becomes "Text file(*.txt);;All files(*.*)".
    return filters.join(QStringLiteral(";;"));
}
} // namespace

void Dialogs::inform(QWidget* owner, const QString& text, const QString& caption) {
    message(owner, caption, text, Icon::Information, Ok, Ok);
}

bool Dialogs::ask(QWidget* owner, const QString& caption, const QString& text, bool yesIsDefault) {
    // With yesIsDefault false, No is the default button, so pressing Enter answers false.
    return message(owner, caption, text, Icon::Question, Yes | No, yesIsDefault ? Yes : No) == Yes;
}

Dialogs& Dialogs::instance() {
    // Built on the first call and kept until program exit, so its remembered folders persist from
    // one dialog to the next.
    static QtDialogs real;
    return installed ? *installed : real;
}

void Dialogs::setInstance(Dialogs* dialogs) {
    installed = dialogs;
}

Dialogs::Button QtDialogs::message(QWidget* owner, const QString& caption, const QString& text,
                                   Icon icon, int buttons, Button defaultButton) {
    QMessageBox box(iconOf(icon), caption, text, QMessageBox::NoButton, owner);
    // Without an owner the box blocks the whole program, as a task-modal box does.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // The table's order fixes the order in which buttons are added: Yes, No, Ok, Cancel.
    const std::pair<Button, QMessageBox::StandardButton> map[] = {{Yes, QMessageBox::Yes},
                                                                  {No, QMessageBox::No},
                                                                  {Ok, QMessageBox::Ok},
                                                                  {Cancel, QMessageBox::Cancel}};
    for (const auto& [ours, theirs] : map) {
        if (buttons & ours) {
            QAbstractButton* b = box.addButton(theirs);
            // A defaultButton that is not among `buttons` never matches, so the box keeps Qt's own
            // default.
            if (ours == defaultButton)
                box.setDefaultButton(static_cast<QPushButton*>(b));
        }
    }
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const auto& [ours, theirs] : map) {
        if (pressed == theirs)
            return ours;
    }
    // For a result that matches no table entry, this returns Cancel if offered, else No, else Ok;
    // for Yes|No that gives No.
    return (buttons & Cancel) ? Cancel : ((buttons & No) ? No : Ok);
}

QString QtDialogs::saveFile(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner, request.title,
                       request.startPath.isEmpty() ? m_lastSaveFolder : request.startPath,
                       nameFilters(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A true confirmOverwrite clears this option, so Qt asks before overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    // The folder is remembered only on acceptance; a cancel keeps the previous one.
    m_lastSaveFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString QtDialogs::openFile(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner, request.title,
                       request.startPath.isEmpty() ? m_lastOpenFolder : request.startPath,
                       nameFilters(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A false mustExist also accepts a new file name.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    m_lastOpenFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString QtDialogs::folder(QWidget* owner, const QString& title) {
    // Unlike the file dialogs, no start folder is passed and nothing is remembered between calls.
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace dq::ui
