// The file that holds a user's saved filter sets: JSON a person can read,
// in the module's settings folder (est03/ under the user's configuration
// folder), readable by its owner alone. It is read whole and written whole:
// a write either replaces the file or leaves it as it was, and a file that
// is damaged or not one of ours is refused, never overwritten.
#pragma once

#include "reports/stock/core/FilterSetError.h"

#include <QJsonObject>
#include <QString>

namespace stock {

class FilterSetFile {
public:
    // The file of the process: filter-sets.json in the module's settings
    // folder, unless setFile chose another.
    FilterSetFile();
    explicit FilterSetFile(QString path) : path_(std::move(path)) {}
    // Where the process keeps the sets from now on (tests keep theirs apart).
    static void setFile(const QString& path);
    static QString defaultPath();
    const QString& path() const { return path_; }

    // The document: {"format", "version", "sets": {name: filters}, "last":
    // filters}; a missing file is an empty one. Throws FilterSetError when
    // the file cannot be read or is damaged or foreign.
    QJsonObject read() const;
    // Replaces the file with document; the folder ends 0700 and the file
    // 0600, which is checked. Throws FilterSetError; the old file then stays.
    void write(const QJsonObject& document) const;

private:
    QString path_;
};

} // namespace stock
