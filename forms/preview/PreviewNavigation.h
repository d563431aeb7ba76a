// The navigation around the preview's page view: an outline of the report's
// groups and the page thumbnails in tabs on the left, the search bar (Ctrl+F)
// above the pages. It takes the viewer in and follows it: new pages while
// they generate, page changes, and the language of the window.
#pragma once

#include <QWidget>

class QAction;
class QSplitter;
class QTabWidget;

namespace ui {
class LanguageDispatcher;
class TranslationTable;
}

namespace forms {

class OutlineTree;
class PageThumbnails;
class PageViewer;
class SearchBar;

class PreviewNavigation : public QWidget {
    Q_OBJECT
public:
    // window: the preview window (the search shortcut and the texts belong
    // to it); viewer moves into this widget.
    PreviewNavigation(QWidget* window, PageViewer* viewer);

    void bindLanguage(ui::LanguageDispatcher* dispatcher);
    void applyLanguage(int language);

    OutlineTree* outline() const { return outline_; }
    PageThumbnails* thumbnails() const { return thumbnails_; }
    SearchBar* searchBar() const { return search_; }
    QTabWidget* tabs() const { return tabs_; }
    QAction* findAction() const { return find_; }

private:
    void pagesChanged();
    void pageChanged();
    void retranslate();

    PageViewer* viewer_;
    ui::TranslationTable* texts_;
    QSplitter* splitter_;
    QTabWidget* tabs_;
    OutlineTree* outline_;
    PageThumbnails* thumbnails_;
    SearchBar* search_;
    QAction* find_;
};

} // namespace forms
