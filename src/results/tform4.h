#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace dq {
class ResultsList;
}

namespace dq::results {

// The results viewer: shows a list that did not go to (or was not opened from) a results file.
// For now it shows the lines read-only; editing and saving come with the viewer's own issue.
class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // Takes a copy of the lines and shows the window without waiting for it.
    void ShowResultsInViewer(const ResultsList& lines);

    QPlainTextEdit* RichEdit1 = nullptr;
};

} // namespace dq::results
