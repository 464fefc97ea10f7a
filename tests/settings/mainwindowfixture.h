#pragma once

#include "tform5.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QStringList>
#include <QWidget>

// The controls of the main window that the store reads and writes, under their object names and
// in their initial states, with the settings dialog as a child window (as the program creates
// it). The dialog is created first, so a search by name that strays into it finds its
// CheckBox1 … before the main window's own.
struct MainWindowFixture {
    QWidget window;
    dq::settings::TForm5* dialog = new dq::settings::TForm5(&window);

    MainWindowFixture() {
        for (int i = 1; i <= 18; ++i) {
            auto* box = new QCheckBox(&window);
            box->setObjectName(QStringLiteral("CheckBox%1").arg(i));
        }
        for (int i : {8, 9, 15, 16})
            check(i)->setChecked(true);
        for (const char* name : {"ComboBox3", "ComboBox4"}) {
            auto* box = new QComboBox(&window);
            box->setObjectName(QLatin1String(name));
            box->setEditable(true);
        }
        for (const char* name : {"Edit3", "Edit4"})
            (new QLineEdit(&window))->setObjectName(QLatin1String(name));
        auto* dateKind = new QComboBox(&window);
        dateKind->setObjectName("ComboBox1");
        dateKind->addItems({"Creation Time", "Last Access Time", "Last Write Time"});
        dateKind->setCurrentIndex(2);
        dateKind->setEnabled(false);
        auto* marks = new QComboBox(&window);
        marks->setObjectName("ComboBox2");
        marks->addItems({"[folder]", "<folder>", "{folder}", "none"});
        // The main window's CheckBox7Click: the date-kind box follows "File date:".
        QObject::connect(check(7), &QCheckBox::toggled, dateKind, &QComboBox::setEnabled);
    }

    template <typename T> T* in(QWidget& root, const QString& name) const {
        for (T* w : root.findChildren<T*>(name)) {
            if (w->window() == root.window())
                return w;
        }
        return nullptr;
    }
    QCheckBox* check(int i) { return in<QCheckBox>(window, QStringLiteral("CheckBox%1").arg(i)); }
    QComboBox* combo(const char* name) { return in<QComboBox>(window, QLatin1String(name)); }
    QLineEdit* edit(const char* name) { return in<QLineEdit>(window, QLatin1String(name)); }
    QCheckBox* dialogCheck(int i) {
        return in<QCheckBox>(*dialog, QStringLiteral("CheckBox%1").arg(i));
    }

    static QStringList items(QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // Everything the store keeps, as "name: value" lines, for comparing two windows or checking
    // single facts.
    QStringList state() {
        QStringList s;
        s << "Folder history: " + items(combo("ComboBox3")).join('|')
          << "Target box: " + combo("ComboBox3")->currentText()
          << "File history: " + items(combo("ComboBox4")).join('|')
          << "Results box: " + combo("ComboBox4")->currentText();
        for (int i : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15, 16, 17, 18})
            s << QStringLiteral("CheckBox%1: %2").arg(i).arg(check(i)->isChecked() ? "on" : "off");
        s << "Edit3: " + edit("Edit3")->text() << "Edit4: " + edit("Edit4")->text();
        s << QStringLiteral("ComboBox1: %1 %2")
                 .arg(combo("ComboBox1")->currentIndex())
                 .arg(combo("ComboBox1")->isEnabled() ? "enabled" : "disabled");
        s << QStringLiteral("ComboBox2: %1").arg(combo("ComboBox2")->currentIndex());
        s << "DefaultSavePath: " + dialog->defaultSavePath()
          << "Edit1: " + in<QLineEdit>(*dialog, "Edit1")->text()
          << QStringLiteral("SavePath: %1").arg(int(dialog->savePathPolicy()))
          << QStringLiteral("Setname: %1").arg(dialog->setName() ? "on" : "off")
          << QStringLiteral("ContextMenu: %1").arg(dialog->contextMenu() ? "on" : "off")
          << QStringLiteral("Skin: %1").arg(dialogCheck(3)->isChecked() ? "on" : "off");
        return s;
    }
};
