// The preview's text search: a bar over the page view (Ctrl+F) with the text
// sought, previous and next, and a plain line that tells which match is shown
// or that the text is not in the report. Matches are marked on the page.
#pragma once

#include "platform/report/TextSearch.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class TranslationTable;
}

namespace forms {

class PageViewer;

class SearchBar : public QWidget {
    Q_OBJECT
public:
    SearchBar(PageViewer* viewer, const ui::TranslationTable& texts, QWidget* parent = nullptr);

    // Shows the bar with its text selected, remembering where the focus was.
    void open();
    // Hides the bar, clears the marks and gives the focus back.
    void close();
    void findNext() { step(+1); }
    void findPrevious() { step(-1); }
    // Marks the matches of the page the viewer shows.
    void markPage();
    void retranslate();

    QLineEdit* edit() const { return edit_; }
    QLabel* status() const { return status_; }
    int matchCount() const { return int(hits_.size()); }
    int currentMatch() const { return current_; } // -1: none shown yet

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int direction);
    void refresh();
    void showStatus();

    PageViewer* viewer_;
    const ui::TranslationTable& texts_;
    QLineEdit* edit_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* close_;
    QLabel* status_;
    QPointer<QWidget> focusBefore_;

    QString sought_; // what hits_ were found for
    int pagesSearched_ = -1;
    std::vector<report::TextHit> hits_;
    int current_ = -1;
};

} // namespace forms
