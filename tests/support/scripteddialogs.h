#pragma once

#include "dialogs.h"

#include <QStringList>

#include <deque>

// Dialogs answered by a test: every box is written down as "Caption|Text", questions take the
// queued answers (else the preselected button), file and folder dialogs the queued paths (else
// they are cancelled). Installed for its lifetime.
class ScriptedDialogs : public dq::ui::Dialogs {
public:
    ScriptedDialogs() { setInstance(this); }
    ~ScriptedDialogs() override { setInstance(nullptr); }

    QStringList shown;
    std::deque<Button> answers;
    std::deque<QString> files;
    std::deque<QString> folders;
    QList<Icon> icons;
    QList<bool> ownerless;

    Button message(QWidget* owner, const QString& caption, const QString& text, Icon icon, int,
                   Button defaultButton) override {
        shown << caption + QLatin1Char('|') + text;
        icons << icon;
        ownerless << (owner == nullptr);
        if (answers.empty())
            return defaultButton;
        const Button b = answers.front();
        answers.pop_front();
        return b;
    }
    QString saveFile(QWidget*, const FileRequest& request) override {
        shown << QStringLiteral("save|") + request.title;
        return take(files);
    }
    QString openFile(QWidget*, const FileRequest& request) override {
        shown << QStringLiteral("open|") + request.title;
        return take(files);
    }
    QString folder(QWidget*, const QString& title) override {
        shown << QStringLiteral("folder|") + title;
        return take(folders);
    }

private:
    static QString take(std::deque<QString>& queue) {
        if (queue.empty())
            return QString();
        QString s = queue.front();
        queue.pop_front();
        return s;
    }
};
