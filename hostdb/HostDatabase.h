// Opening a host database file with the stand-in's routines in place, and
// creating a new one (schema, settings, sample data or fixture) atomically:
// the file appears complete or not at all.
#pragma once

#include "hostdb/SampleData.h"
#include "hostdb/Settings.h"

#include <QString>
#include <memory>

struct sqlite3;

namespace hostdb {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens an existing file read-write and installs the routines.
SqliteHandle openDatabase(const QString& path);

struct CreateOptions {
    InstallSettings settings;
    enum class Data { None, Sample, Fixture } data = Data::Sample;
    SampleOptions sample;
};

// Builds the database under a temporary name beside path and renames it
// into place; refuses to overwrite an existing file.
void createDatabase(const QString& path, const CreateOptions& options);

// The same, on an open, empty connection (for tests on memory databases).
void populateDatabase(sqlite3* db, const CreateOptions& options);

} // namespace hostdb
