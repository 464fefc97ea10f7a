#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TForm5;
}

namespace dq::settings {

// What the settings dialog needs from the rest of the program.
struct TForm5Hooks {
    std::function<QString(const QString& title)> browseForFolder; // BrowseForFolder
    std::function<bool(const QString& path)> isCdromPath;         // IsCdromPath
    std::function<QString()> installDir;                          // InstallDir, with separator
    // After a successful "Ok": the main window re-derives the results file from its target box.
    std::function<void()> afterOk;
};

// The settings dialog: how the results file path is derived, and the file-manager entry.
// Its controls are the live settings; "Ok" stores them.
class TForm5 : public QDialog {
    Q_OBJECT
public:
    enum SavePathPolicy { UseLastSavePath = 1, ByTargetFolder = 2, UseDefaultSavePath = 3 };

    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    void setHooks(TForm5Hooks hooks);

    // The live settings the main window reads.
    SavePathPolicy savePathPolicy() const;
    bool setName() const;
    bool contextMenu() const;
    QString defaultSavePath() const { return m_defaultSavePath; }
    // Set by the start-up load; Edit1 shows it too.
    void setDefaultSavePath(const QString& path);

public Q_SLOTS:
    void Button1Click(); // "Ok"
    void Button2Click(); // "Cancel"
    void BitBtn1Click(); // the folder button

private:
    // "Ok" writes the dialog's values into the store. On failure returns false with the
    // reason.
    bool storeValues(QString* error);
    // "Ok" makes or removes the file-manager entry as CheckBox2 says.
    bool updateFileManagerEntry(QString* error);

    std::unique_ptr<Ui::TForm5> ui;
    TForm5Hooks m_hooks;
    QString m_defaultSavePath;
};

} // namespace dq::settings
