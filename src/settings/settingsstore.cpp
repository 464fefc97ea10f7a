#include "settingsstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QWidget>

#include <limits>
#include <optional>

namespace dq::settings {

namespace {

// How a stored value reads as the type the program expects. The store is a text file, so a
// value's type is the way its text reads:
// - integer and boolean: the text must be a decimal 32-bit number ("true", "" or "1.5" is not),
//   and for a boolean any non-zero number is on;
// - string: any plain text reads, a number-like one included. A text with unquoted commas,
//   which only a hand-edited file holds, is taken back as it was written, with commas between
//   its parts.
// A value that QSettings itself decodes as something else (@Rect(…), @Variant(…)) reads as
// neither, and counts as stored with another type.
std::optional<int> readInteger(const QVariant& value) {
    bool ok = false;
    int number = 0;
    switch (value.metaType().id()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // A number from a native store on another system; only the 32-bit range is a number.
        const qlonglong wide = value.toLongLong(&ok);
        if (!ok || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(wide);
    }
    case QMetaType::QString:
        number = value.toString().toInt(&ok, 10);
        return ok ? std::optional<int>(number) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<bool> readBoolean(const QVariant& value) {
    const std::optional<int> number = readInteger(value);
    return number ? std::optional<bool>(*number != 0) : std::nullopt;
}

std::optional<QString> readString(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        return value.toStringList().join(QLatin1Char(','));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return std::nullopt;
    }
}

// Booleans go into the file as 1 and 0, not as QSettings' "true" and "false".
QVariant storedBoolean(bool on) {
    return QVariant(on ? 1 : 0);
}

// The control of that name in the window `root` itself. The settings dialog may be a child of
// the main window and holds controls of the same names (CheckBox1 …), so controls inside
// another window below `root` do not count.
template <typename Control> Control* control(QWidget& root, const QString& name) {
    const QList<Control*> found = root.findChildren<Control*>(name);
    for (Control* c : found) {
        if (c->window() == root.window())
            return c;
    }
    qWarning("Dirquill settings: no control %s", qPrintable(name));
    return nullptr;
}

enum class Kind { Boolean, Integer, String };

struct MainValue {
    const char* name;
    Kind kind;
    const char* control; // QCheckBox for a boolean, QComboBox for an integer, QLineEdit for text
};

// The main window's options, in the order in which they are loaded and saved.
constexpr MainValue MainValues[] = {
    {"Imagefile", Kind::Boolean, "CheckBox2"},    {"Mediafile", Kind::Boolean, "CheckBox1"},
    {"Documentfile", Kind::Boolean, "CheckBox3"}, {"Programfile", Kind::Boolean, "CheckBox5"},
    {"Inputtype", Kind::String, "Edit3"},         {"Inputname", Kind::String, "Edit4"},
    {"Wholeword", Kind::Boolean, "CheckBox11"},   {"Case", Kind::Boolean, "CheckBox18"},
    {"Filesize", Kind::Boolean, "CheckBox4"},     {"Filedate", Kind::Boolean, "CheckBox7"},
    {"Filedatetype", Kind::Integer, "ComboBox1"}, {"Foldermark", Kind::Integer, "ComboBox2"},
    {"Folderinfo", Kind::Boolean, "CheckBox12"},  {"Iefolder", Kind::Boolean, "CheckBox6"},
    {"Emptyfolder", Kind::Boolean, "CheckBox10"}, {"Readonlyfile", Kind::Boolean, "CheckBox17"},
    {"Systemfile", Kind::Boolean, "CheckBox15"},  {"Hiddenfile", Kind::Boolean, "CheckBox16"},
};

constexpr int StoredHistoryItems = 10;

QString historyKey(const QString& word, int i) {
    return word + QString::number(i);
}

// Reads "Folder0", "Folder1", … up to the first one missing: the first ten into the box, the
// rest deleted from the store. False when an item is stored with another type.
bool loadHistory(QSettings& store, const QString& word, QComboBox* box) {
    for (int i = 0;; ++i) {
        const QString key = historyKey(word, i);
        if (!store.contains(key))
            break;
        if (i >= StoredHistoryItems) {
            store.remove(key);
            continue;
        }
        const std::optional<QString> item = readString(store.value(key));
        if (!item)
            return false;
        if (box)
            box->addItem(*item);
    }
    if (box && box->count() > 0)
        box->setCurrentIndex(0);
    return true;
}

void saveHistory(QSettings& store, const QString& word, QComboBox* box) {
    const int n = box ? std::min(box->count(), StoredHistoryItems) : 0;
    for (int i = 0; i < n; ++i)
        store.setValue(historyKey(word, i), box->itemText(i));
    for (int i = n; store.contains(historyKey(word, i)); ++i)
        store.remove(historyKey(word, i));
}

// One main-window value into its control; false when it is stored with another type.
bool loadMainValue(QSettings& store, QWidget& mainWindow, const MainValue& v) {
    const QString name = QLatin1String(v.name);
    if (!store.contains(name))
        return true;
    const QVariant value = store.value(name);
    const QString controlName = QLatin1String(v.control);
    switch (v.kind) {
    case Kind::Boolean: {
        const std::optional<bool> on = readBoolean(value);
        if (!on)
            return false;
        // setChecked, not a silent change: the window reacts as if the user had clicked
        // ("File date:" enables the date-kind box).
        if (auto* box = control<QCheckBox>(mainWindow, controlName))
            box->setChecked(*on);
        return true;
    }
    case Kind::Integer: {
        const std::optional<int> index = readInteger(value);
        if (!index)
            return false;
        // An index outside the list leaves the box without a selection.
        if (auto* box = control<QComboBox>(mainWindow, controlName))
            box->setCurrentIndex(*index >= 0 && *index < box->count() ? *index : -1);
        return true;
    }
    case Kind::String: {
        const std::optional<QString> text = readString(value);
        if (!text)
            return false;
        if (auto* edit = control<QLineEdit>(mainWindow, controlName))
            edit->setText(*text);
        return true;
    }
    }
    return true;
}

void saveMainValue(QSettings& store, QWidget& mainWindow, const MainValue& v) {
    const QString name = QLatin1String(v.name);
    const QString controlName = QLatin1String(v.control);
    switch (v.kind) {
    case Kind::Boolean:
        if (auto* box = control<QCheckBox>(mainWindow, controlName))
            store.setValue(name, storedBoolean(box->isChecked()));
        break;
    case Kind::Integer:
        if (auto* box = control<QComboBox>(mainWindow, controlName))
            store.setValue(name, box->currentIndex());
        break;
    case Kind::String:
        if (auto* edit = control<QLineEdit>(mainWindow, controlName))
            store.setValue(name, edit->text());
        break;
    }
}

} // namespace

std::unique_ptr<QSettings> OpenStore() {
    auto store =
        std::make_unique<QSettings>(QStringLiteral("Tarnwick"), QStringLiteral("Dirquill"));
    // The store is the user's own: no organisation-wide or system-wide file may supply values.
    store->setFallbacksEnabled(false);
    // Opening creates the store when it is missing, so the first start leaves an empty one.
    const QString path = store->fileName();
    if (!QFileInfo::exists(path) && QDir().mkpath(QFileInfo(path).absolutePath())) {
        QFile empty(path);
        if (empty.open(QIODevice::WriteOnly))
            empty.close();
    }
    return store;
}

QString ReadInstallDir(QSettings& store, const QString& programFolder) {
    QString dir = programFolder;
    const QString key = QStringLiteral("Installdir");
    if (store.contains(key)) {
        // A value that is no text counts as unreadable, which falls back like a missing one.
        if (const std::optional<QString> stored = readString(store.value(key)))
            dir = *stored;
    }
    if (!dir.endsWith(QLatin1Char('/')))
        dir.append(QLatin1Char('/'));
    return dir;
}

bool LoadSettings(QSettings& store, QWidget& mainWindow, QWidget& settingsDialog,
                  const QStringList& arguments, const LoadHooks& hooks) {
    // Deleted history items reach the disk now, however the load ends.
    struct SyncAtEnd {
        QSettings& store;
        ~SyncAtEnd() { store.sync(); }
    } syncAtEnd{store};

    if (!loadHistory(store, QStringLiteral("Folder"),
                     control<QComboBox>(mainWindow, QStringLiteral("ComboBox3"))))
        return false;
    if (!loadHistory(store, QStringLiteral("File"),
                     control<QComboBox>(mainWindow, QStringLiteral("ComboBox4"))))
        return false;

    // The window repaints with its histories; a user action already waiting runs here.
    const QPointer<QWidget> mainAlive(&mainWindow);
    const QPointer<QWidget> dialogAlive(&settingsDialog);
    if (hooks.pump)
        hooks.pump();
    else
        QCoreApplication::processEvents();
    // That action may have been closing the program; then there is nothing left to load into.
    if (!mainAlive || !dialogAlive)
        return true;

    const QString defaultSavePathKey = QStringLiteral("DefaultSavePath");
    if (store.contains(defaultSavePathKey)) {
        const std::optional<QString> stored = readString(store.value(defaultSavePathKey));
        if (!stored)
            return false;
        QString path = *stored;
        if (!path.isEmpty()) {
            if (!path.endsWith(QLatin1Char('/')))
                path.append(QLatin1Char('/'));
            if (auto* edit = control<QLineEdit>(settingsDialog, QStringLiteral("Edit1")))
                edit->setText(path);
            if (hooks.setDefaultSavePath)
                hooks.setDefaultSavePath(path);
        }
    }

    const std::pair<const char*, const char*> dialogBoxes[] = {
        {"Setname", "CheckBox1"}, {"ContextMenu", "CheckBox2"}, {"Skin", "CheckBox3"}};
    for (const auto& [name, boxName] : dialogBoxes) {
        const QString key = QLatin1String(name);
        if (!store.contains(key))
            continue;
        const std::optional<bool> on = readBoolean(store.value(key));
        if (!on)
            return false;
        if (auto* box = control<QCheckBox>(settingsDialog, QLatin1String(boxName)))
            box->setChecked(*on);
    }

    const QString savePathKey = QStringLiteral("SavePath");
    if (store.contains(savePathKey)) {
        const std::optional<int> policy = readInteger(store.value(savePathKey));
        if (!policy)
            return false;
        const QString button = *policy == 1   ? QStringLiteral("RadioButton1")
                               : *policy == 2 ? QStringLiteral("RadioButton2")
                                              : QStringLiteral("RadioButton3");
        if (auto* radio = control<QRadioButton>(settingsDialog, button))
            radio->setChecked(true);
    }

    for (const MainValue& v : MainValues) {
        if (!loadMainValue(store, mainWindow, v))
            return false;
    }

    const QString folder = arguments.value(0);
    const bool isFolder = !folder.isEmpty() && (hooks.folderExists ? hooks.folderExists(folder)
                                                                   : QFileInfo(folder).isDir());
    if (isFolder) {
        if (auto* target = control<QComboBox>(mainWindow, QStringLiteral("ComboBox3"))) {
            target->setCurrentText(folder);
            if (hooks.applyTargetFolder)
                hooks.applyTargetFolder(target->currentText());
        }
    }
    return true;
}

bool SaveSettings(QSettings& store, QWidget& mainWindow) {
    saveHistory(store, QStringLiteral("Folder"),
                control<QComboBox>(mainWindow, QStringLiteral("ComboBox3")));
    saveHistory(store, QStringLiteral("File"),
                control<QComboBox>(mainWindow, QStringLiteral("ComboBox4")));
    for (const MainValue& v : MainValues)
        saveMainValue(store, mainWindow, v);
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace dq::settings
