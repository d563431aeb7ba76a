// Small pictures of the report's pages in a column beside the page view;
// choosing one shows its page. Only the pictures in view are painted, and a
// bounded cache keeps memory flat however many pages the report has.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QListView>
#include <QPixmap>

namespace forms {

class PageViewer;

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kWidth = 110; // pixels

    explicit ThumbnailModel(PageViewer* viewer, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Follows the viewer's page count: appends new pages, starts over when
    // pages were taken back or generated afresh.
    void sync();
    int cachedPictures() const { return pictures_.size(); }

private:
    QPixmap picture(int pageIndex) const;
    PageViewer* viewer_;
    int count_ = 0;
    mutable QCache<int, QPixmap> pictures_;
};

class PageThumbnails : public QListView {
    Q_OBJECT
public:
    explicit PageThumbnails(PageViewer* viewer, QWidget* parent = nullptr);
    ThumbnailModel& model() { return model_; }
    void sync() { model_.sync(); }
    // Selects the viewer's page.
    void followPage();

private:
    PageViewer* viewer_;
    ThumbnailModel model_;
};

} // namespace forms
