// Search bar: finds on Enter (Shift+Enter backwards), from the page in view
// on, wrapping at the ends; Esc closes the bar rather than the window.
#include "forms/preview/SearchBar.h"
#include "forms/preview/PageViewer.h"

#include "platform/ui/TranslationTable.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace forms {

// Searches the pages generated so far and walks through the matches, taking the viewer to each
// one. Enter leads to step(), which has refresh() bring the hits up to date, picks one, shows its
// page, marks the hits there and scrolls to it. hits_, sought_ and pagesSearched_ describe the
// last search, and current_ is an index into hits_ or -1 for no choice yet. Editing the text
// discards the hits, the choice and the marks.
SearchBar::SearchBar(PageViewer* viewer, const ui::TranslationTable& texts, QWidget* parent)
    : QWidget(parent), viewer_(viewer), texts_(texts)
{
    setObjectName(QStringLiteral("pnLocalizar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("edLocalizar"));
    edit_->setFixedWidth(220);
    edit_->setClearButtonEnabled(true);
    // Lets eventFilter() see Enter and Esc before the edit box does.
    edit_->installEventFilter(this);
    auto button = [this](const QString& name, Qt::ArrowType arrow) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setArrowType(arrow);
        b->setFixedSize(25, 25);
        // Clicking a button leaves the focus in the edit box, so typing can go on.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    previous_ = button(QStringLiteral("B_LocalizarAnterior"), Qt::UpArrow);
    next_ = button(QStringLiteral("B_LocalizarProxima"), Qt::DownArrow);
    close_ = button(QStringLiteral("B_FecharLocalizar"), Qt::NoArrow);
    close_->setText(QStringLiteral("×"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("L_Localizar"));
    row->addWidget(edit_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addSpacing(8);
    row->addWidget(status_, 1);
    row->addWidget(close_);
    connect(previous_, &QToolButton::clicked, this, [this] { findPrevious(); });
    connect(next_, &QToolButton::clicked, this, [this] { findNext(); });
    connect(close_, &QToolButton::clicked, this, [this] { close(); });
    // The old hits belong to the old text. Nothing is searched while typing; the next step starts
    // afresh from the page in view.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        hits_.clear();
        current_ = -1;
        sought_.clear();
        status_->clear();
        viewer_->setHighlights(-1, {});
    });
    hide();
}

void SearchBar::open()
{
    // Recorded only when the bar was hidden, so a second call while it is open keeps the widget
    // that close() returns the focus to.
    if (!isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        focusBefore_ = focus && focus != edit_ ? focus : nullptr;
    }
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    // Selected so that typing replaces the previous search.
    edit_->selectAll();
}

void SearchBar::close()
{
    hide();
    viewer_->setHighlights(-1, {});
    if (focusBefore_)
        focusBefore_->setFocus(Qt::OtherFocusReason);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    // Qt asks with this event before it fires a shortcut; accepting it makes the key arrive as the
    // KeyPress handled below.
    if (event->type() == QEvent::ShortcutOverride) {
        // Esc and Enter belong to the bar while it has the focus, not to the window's menu.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            step(k->modifiers() & Qt::ShiftModifier ? -1 : +1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchBar::refresh()
{
    const QString text = edit_->text();
    const report::Report* r = viewer_->report();
    if (!r) {
        hits_.clear();
        return;
    }
    // The hits hold while both text and page count are unchanged: a search made at 3 pages is
    // repeated at 5.
    if (text == sought_ && r->pageCount() == pagesSearched_)
        return;
    // With the same text and more pages current_ is kept, so the walk goes on instead of
    // restarting at the page in view.
    if (text != sought_)
        current_ = -1;
    // Pages keep coming while the report generates: search what exists now.
    hits_ = report::findInDocument(r->document(), text);
    sought_ = text;
    pagesSearched_ = r->pageCount();
    // Pages taken back can leave fewer hits than current_ needs.
    if (current_ >= int(hits_.size()))
        current_ = -1;
}

void SearchBar::step(int direction)
{
    if (edit_->text().trimmed().isEmpty())
        return;
    refresh();
    const int n = int(hits_.size());
    // Leaving here also keeps n from being zero in the remainder below.
    if (n == 0) {
        current_ = -1;
        viewer_->setHighlights(-1, {});
        showStatus();
        return;
    }
    if (current_ < 0) {
        // The first match from the page in view on (or back from it).
        const int page = viewer_->absolutePageNo() - 1;
        // The value kept when the loops find nothing, which is the wrap: forward past the last hit
        // goes to the first, backward before the first goes to the last.
        current_ = direction > 0 ? 0 : n - 1;
        if (direction > 0) {
            // Relies on hits in page order. With hits on pages 0, 2, 2 and 5 and page 2 in view,
            // forward picks index 1 and backward index 2.
            for (int i = 0; i < n; ++i)
                if (hits_[std::size_t(i)].pageIndex >= page) {
                    current_ = i;
                    break;
                }
        } else {
            for (int i = n - 1; i >= 0; --i)
                if (hits_[std::size_t(i)].pageIndex <= page) {
                    current_ = i;
                    break;
                }
        }
    } else {
        // Adding n keeps the sum from going negative: with 4 hits, back from 0 gives 3 and on from
        // 3 gives 0.
        current_ = (current_ + direction + n) % n;
    }
    const report::TextHit& hit = hits_[std::size_t(current_)];
    // The page comes first, since ensureVisible() measures on the current page. gotoPage() emits
    // nothing when the page stays the same, so the marks are renewed here for a step within one
    // page.
    viewer_->gotoPage(hit.pageIndex + 1);
    markPage();
    viewer_->ensureVisible(hit.rect);
    showStatus();
}

void SearchBar::markPage()
{
    if (hits_.empty()) {
        viewer_->setHighlights(-1, {});
        return;
    }
    const int page = viewer_->absolutePageNo() - 1;
    std::vector<QRectF> rects;
    int current = -1;
    // Turns the index into hits_ into one within this page's rectangles: with hits on pages 0, 2
    // and 2, current_ 2 becomes 1. It stays -1 when the chosen hit is on another page.
    for (int i = 0; i < int(hits_.size()); ++i)
        if (hits_[std::size_t(i)].pageIndex == page) {
            // Checked before the push, when the size is still the index the rectangle will get.
            if (i == current_)
                current = int(rects.size());
            rects.push_back(hits_[std::size_t(i)].rect);
        }
    viewer_->setHighlights(page, std::move(rects), current);
}

void SearchBar::showStatus()
{
    QPalette p = status_->palette();
    // sought_ is empty until a search has run, so a fresh or edited box shows no failure.
    if (hits_.empty() && !sought_.trimmed().isEmpty()) {
        status_->setText(texts_.constant(QStringLiteral("NotFound")).arg(sought_));
        p.setColor(QPalette::WindowText, Qt::red);
    } else if (current_ >= 0) {
        // Counted from 1 for the reader: index 1 of 4 hits fills in 2 and 4.
        status_->setText(texts_.constant(QStringLiteral("Match")).arg(current_ + 1).arg(hits_.size()));
        // Takes the bar's own text colour again, undoing the red of an earlier miss.
        p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    } else {
        status_->clear();
    }
    // p is a copy, so the colour takes effect only when it is set back.
    status_->setPalette(p);
}

void SearchBar::retranslate()
{
    // The label holds a finished sentence, so it is built again from the search state in the new
    // language.
    showStatus();
}

} // namespace forms
