// Preview navigation: assembly and the wiring to the viewer.
#include "forms/preview/PreviewNavigation.h"
#include "forms/preview/NavigationTexts.h"
#include "forms/preview/OutlineTree.h"
#include "forms/preview/PageThumbnails.h"
#include "forms/preview/PageViewer.h"
#include "forms/preview/SearchBar.h"

#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/TranslationTable.h"

#include <QAction>
#include <QBoxLayout>
#include <QSplitter>
#include <QTabWidget>

namespace forms {

// Puts the outline, the thumbnails, the search bar and the given viewer into one split layout and
// keeps them in step. The viewer's pagesChanged brings the outline and thumbnails up to date, and
// its pageChanged moves their selection; generate() emits them in that order, so the nodes and
// rows exist before one is selected. Texts come from one table, and retranslate() hands them out
// after each change of language.
PreviewNavigation::PreviewNavigation(QWidget* window, PageViewer* viewer) : QWidget(window), viewer_(viewer)
{
    setObjectName(QStringLiteral("pnNavegacao"));
    texts_ = new ui::TranslationTable(window);
    texts_->setObjectName(QStringLiteral("siLang_Navegacao"));
    addNavigationTexts(*texts_);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    root->addWidget(splitter_);

    tabs_ = new QTabWidget(splitter_);
    tabs_->setObjectName(QStringLiteral("pcNavegacao"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    outline_ = new OutlineTree(viewer, tabs_);
    thumbnails_ = new PageThumbnails(viewer, tabs_);
    // The order counts: retranslate() and pagesChanged() address the outline as tab 0 and the
    // thumbnails as tab 1. Titles stay empty until applyLanguage().
    tabs_->addTab(outline_, QString());
    tabs_->addTab(thumbnails_, QString());

    auto* pages = new QWidget(splitter_);
    auto* column = new QVBoxLayout(pages);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    search_ = new SearchBar(viewer, *texts_, pages);
    column->addWidget(search_);
    // Adding the viewer to the layout makes it a child of this column, with all spare height.
    column->addWidget(viewer, 1);

    splitter_->addWidget(tabs_);
    splitter_->addWidget(pages);
    // Extra width goes to the pages; the tabs keep theirs.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({180, 800});

    find_ = new QAction(window);
    find_->setObjectName(QStringLiteral("Localizar1"));
    find_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // A shortcut works only once its action belongs to a widget; on the window it answers wherever
    // the focus is inside it.
    window->addAction(find_);
    connect(find_, &QAction::triggered, search_, &SearchBar::open);

    connect(viewer, &PageViewer::pagesChanged, this, &PreviewNavigation::pagesChanged);
    connect(viewer, &PageViewer::pageChanged, this, &PreviewNavigation::pageChanged);
    // Comes last because retranslate() uses the tabs and the search bar.
    applyLanguage(1);
}

void PreviewNavigation::bindLanguage(ui::LanguageDispatcher* dispatcher)
{
    texts_->bind(dispatcher);
    connect(dispatcher, &ui::LanguageDispatcher::languageChanged, this, &PreviewNavigation::retranslate);
    retranslate();
}

void PreviewNavigation::applyLanguage(int language)
{
    texts_->apply(language);
    retranslate();
}

void PreviewNavigation::retranslate()
{
    tabs_->setTabText(0, texts_->constant(QStringLiteral("Outline")));
    tabs_->setTabText(1, texts_->constant(QStringLiteral("Pages")));
    search_->retranslate();
}

void PreviewNavigation::pagesChanged()
{
    // Read before sync() so that the appearance or loss of the outline can be told below.
    const bool hadOutline = outline_->topLevelItemCount() > 0;
    outline_->sync();
    thumbnails_->sync();
    const bool hasOutline = outline_->topLevelItemCount() > 0;
    // While groups remain, the tab the user picked is left alone.
    tabs_->setTabEnabled(0, hasOutline);
    // A report without groups opens on its pages; one with groups on its outline.
    if (hasOutline != hadOutline || !hasOutline)
        tabs_->setCurrentIndex(hasOutline ? 0 : 1);
}

void PreviewNavigation::pageChanged()
{
    outline_->followPage();
    thumbnails_->followPage();
    // close() has cleared the marks, so a hidden bar must not bring them back on a page turn.
    if (search_->isVisible())
        search_->markPage();
}

} // namespace forms
