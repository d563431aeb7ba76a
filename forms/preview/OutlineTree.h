// The report's groups as a tree beside the page view (for example line, then
// contract under it); choosing a node shows the page its group starts on, and
// turning pages selects the group being read.
#pragma once

#include <QTreeWidget>
#include <vector>

namespace forms {

class PageViewer;

class OutlineTree : public QTreeWidget {
    Q_OBJECT
public:
    OutlineTree(PageViewer* viewer, QWidget* parent = nullptr);

    // Adds the groups generated since the last call; rebuilds when the
    // report was generated afresh or a group was taken back.
    void sync();
    // Selects the group being read at the top of the viewer's page: the last
    // one started on an earlier page, or on the first page the first one of
    // the deepest level.
    void followPage();

private:
    void show(QTreeWidgetItem* item);

    PageViewer* viewer_;
    std::vector<QTreeWidgetItem*> items_; // one per outline entry, in report order
    std::vector<QTreeWidgetItem*> parents_; // the open node of each level
};

} // namespace forms
