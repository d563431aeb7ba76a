// Outline tree: one node per group start of the display list, nested by level.
#include "forms/preview/OutlineTree.h"
#include "forms/preview/PageViewer.h"

#include <QHeaderView>

namespace forms {

namespace {
// Mirrors the outline entries of the viewer's report as tree nodes, each keeping its zero-based
// page index under this role. sync() brings the nodes in line with the list, followPage() reads
// the stored pages to pick the node to select, and a click or activation sends the page back to
// the viewer. The pointers in items_ and parents_ refer to nodes the tree owns, so they are
// dropped whenever the tree is cleared.
constexpr int kPageRole = Qt::UserRole;
}

OutlineTree::OutlineTree(PageViewer* viewer, QWidget* parent) : QTreeWidget(parent), viewer_(viewer)
{
    setObjectName(QStringLiteral("tvEstrutura"));
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setFocusPolicy(Qt::NoFocus); // the page box keeps the navigation keys
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { show(item); });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { show(item); });
}

void OutlineTree::sync()
{
    const report::Report* r = viewer_->report();
    const std::vector<report::OutlineEntry> none;
    const auto& outline = r ? r->document().outline : none;
    // A rolled-back group replaces the tail of the outline: comparing the
    // last nodes tells a continuation from a new list without O(n) per page.
    bool same = items_.size() <= outline.size();
    // Starts with same false if the list got shorter, so outline[i] stays in range. With 100 nodes
    // only 36 to 99 are compared.
    for (std::size_t i = items_.size() > 64 ? items_.size() - 64 : 0; same && i < items_.size(); ++i)
        same = items_[i]->text(0) == outline[i].text && items_[i]->data(0, kPageRole).toInt() == outline[i].pageIndex;
    if (!same) {
        clear();
        items_.clear();
        parents_.clear();
    }
    for (std::size_t i = items_.size(); i < outline.size(); ++i) {
        const report::OutlineEntry& e = outline[i];
        const std::size_t level = std::size_t(std::max(0, e.level));
        // A level with no open parent goes to the top: level 2 straight after level 0 finds one
        // entry in parents_ and gets nullptr.
        QTreeWidgetItem* parent = level > 0 && level - 1 < parents_.size() ? parents_[level - 1] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, e.text);
        item->setToolTip(0, e.text);
        item->setData(0, kPageRole, e.pageIndex);
        // Shrinking closes deeper nodes; growing past a skipped level fills the gap with nullptr.
        parents_.resize(level + 1);
        parents_[level] = item;
        items_.push_back(item);
    }
}

void OutlineTree::followPage()
{
    const int page = viewer_->absolutePageNo() - 1;
    QTreeWidgetItem* current = nullptr;
    for (QTreeWidgetItem* item : items_) {
        // Relies on ascending pages. With starts on 0, 2, 2 and 5, page 2 selects the first node
        // and page 5 the third.
        if (item->data(0, kPageRole).toInt() >= page)
            break;
        current = item;
    }
    if (!current && !items_.empty() && items_.front()->data(0, kPageRole).toInt() == page)
        for (current = items_.front(); current->childCount() > 0;)
            current = current->child(0);
    const QSignalBlocker block(this);
    if (current) {
        setCurrentItem(current);
        scrollToItem(current);
    } else {
        setCurrentItem(nullptr);
    }
}

void OutlineTree::show(QTreeWidgetItem* item)
{
    if (item)
        viewer_->gotoPage(item->data(0, kPageRole).toInt() + 1);
}

} // namespace forms
