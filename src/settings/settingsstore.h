#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;
class QWidget;

namespace dq::settings {

// The per-user store: organisation "Tarnwick", application "Dirquill" (on Linux the INI file
// ~/.config/Tarnwick/Dirquill.conf, XDG_CONFIG_HOME respected). Booleans are stored as 1/0 and
// integers as numbers; a value that does not read as its type counts as stored with another
// type.
std::unique_ptr<QSettings> OpenStore();

// The program's own folder, ending in a separator: the stored "Installdir" when present, else
// the folder of the running program.
QString ReadInstallDir(QSettings& store, const QString& programFolder);

// What the load needs from the main window besides its controls.
struct LoadHooks {
    std::function<void()> pump;                             // process pending events once
    std::function<bool(const QString&)> folderExists;       // the command-line folder test
    std::function<void(const QString&)> applyTargetFolder;  // ApplyTargetFolder of the window
    std::function<void(const QString&)> setDefaultSavePath; // the program-wide DefaultSavePath
};

// The start-up load (Timer1Timer's work after stopping the timer): histories, the settings
// dialog's values and the main window's options, each into the control of that object name
// under `mainWindow` (ComboBox3, CheckBox2, Edit3, …) and `settingsDialog` (Edit1, CheckBox1,
// RadioButton1, …), then the folder given as the first of `arguments` (the program name not
// included). Returns false when a value of the wrong type ended the load early.
bool LoadSettings(QSettings& store, QWidget& mainWindow, QWidget& settingsDialog,
                  const QStringList& arguments, const LoadHooks& hooks);

// The save at close (FormClose): the histories (at most 10 of each) and the main window's
// options. Returns false when the store could not be written to disk.
bool SaveSettings(QSettings& store, QWidget& mainWindow);

} // namespace dq::settings
