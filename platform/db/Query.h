// The SQL query: a statement text kept as lines, named typed parameters, a
// before-open event, and a buffered, navigable result whose rows can be
// edited in a local cache that never reaches the database.
#pragma once

#include "platform/db/Backend.h"
#include "platform/db/Field.h"
#include "platform/db/ParamParser.h"
#include "platform/db/RowBuffer.h"

#include <QHash>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace db {

class Database;

class Query {
public:
    explicit Query(Database* database = nullptr);
    explicit Query(const QString& databaseName);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setDatabase(Database* database);
    void setDatabaseName(const QString& name);
    // The database by pointer or by name; throws DbError when there is none.
    Database& database() const;

    // Statement text. Any change closes the query.
    void setText(const QString& text);
    void setLines(const QStringList& lines);
    void addLine(const QString& line);
    void setLine(int index, const QString& line);
    void clearText();
    const QStringList& lines() const;
    QString text() const { return text_; } // every line followed by CR LF
    // Set before the text when it holds a secret (a role's password): the
    // text then stays out of the shared parameter-scan cache, and exec()
    // wipes the copies this query holds (text, lines, scanned and prepared
    // text) as it returns or throws, leaving the query without a text.
    void setSecretText(bool secret) { secret_ = secret; }

    // Parameters, by name without the colon, case-insensitive.
    const QStringList& paramNames() const { return parsed_.names; }
    bool hasParam(const QString& name) const;
    void setParam(const QString& name, const Value& value); // throws for a name the text lacks
    void setFloat(const QString& name, double v) { setParam(name, Value::fromFloat(v)); }
    void setInteger(const QString& name, qint64 v) { setParam(name, Value::fromInteger(v)); }
    void setDate(const QString& name, const QDate& v) { setParam(name, Value::fromDate(v)); }
    void setDateTime(const QString& name, const QDateTime& v) { setParam(name, Value::fromDateTime(v)); }
    void setString(const QString& name, const QString& v) { setParam(name, Value::fromText(v)); }
    void setNull(const QString& name) { setParam(name, Value()); }
    Value param(const QString& name) const;
    void clearParams();

    // Runs before every open; may change the text and the parameters.
    std::function<void(Query&)> beforeOpen;

    void open();
    void exec();   // for statements without rows
    void close();
    bool isOpen() const { return open_; }

    // Navigation over the buffered rows.
    void first();
    void next();
    void prior();
    void last();
    // Rows are fetched as navigation reaches them; counting or going to the
    // last row fetches them all.
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount();
    int recNo() const { return current_ < 0 ? 0 : rowBase_ + current_ + 1; } // 1-based; 0 when empty
    void moveTo(int row);                      // 0-based

    // A unidirectional query keeps only the current row: it walks forward
    // once, with constant memory, as a report pipeline does.
    void setUniDirectional(bool on);
    bool isUniDirectional() const { return uniDirectional_; }

    int fieldCount() const { return int(columnNames_.size()); }
    Field field(int index);
    Field fieldByName(const QString& name); // throws when the field is missing
    int fieldIndex(const QString& name) const; // -1 when missing
    QString columnName(int index) const { return columnNames_.value(index); }
    FieldType columnType(int index) const { return columnTypes_.at(index); }
    Value currentValue(int index) const;
    double currentFloat(int index) const;
    qint64 currentInteger(int index) const;
    QString currentText(int index) const;

    // Cached local edits of the current row: edit, set field values, post.
    void edit();
    void setFieldValue(int index, const Value& v);
    void post();
    void cancel();
    bool isEditing() const { return editing_; }

    std::size_t bufferMemory() const { return rows_.memoryUsed(); }

private:
    friend class Database;
    void textChanged();
    Database* resolveDatabase() const;
    void ensurePrepared(Database& database);
    void run(bool wantRows);
    void bindAll(Cursor& cursor) const;
    void resolveColumns(const Cursor& cursor);
    void releaseStatements();
    void forgetDatabase();
    void requireOpen() const;
    void requireBidirectional() const;
    bool fetchRow();
    void fetchAll();
    void stopFetching();
    QString errorText() const; // the text as errors may carry it
    void wipeSecretText();

    Database* database_ = nullptr;
    Database* registeredWith_ = nullptr;
    QString databaseName_;
    // The text is kept joined, as the block switch and the parameter scan
    // read it on every open; the lines are split from it only when asked.
    QString text_;
    mutable QStringList lines_;
    mutable bool linesValid_ = true;
    void linesEdited();
    ParsedStatement parsed_;
    QHash<QString, Value> params_;
    // The type a bound value gives a result column typed by that bind.
    FieldType boundType(const QString& name) const;

    std::optional<PreparedStatement> prepared_;
    QString preparedText_;
    // The statements of the texts this query held before, newest first.
    struct SpareStatement {
        QString text;
        PreparedStatement statement;
    };
    static constexpr std::size_t kSpareStatements = 4;
    std::vector<SpareStatement> spare_;
    bool secret_ = false;

    bool open_ = false;
    RowBuffer rows_;
    QStringList columnNames_;
    std::vector<FieldType> columnTypes_;
    int current_ = -1;       // index into rows_
    int rowBase_ = 0;        // rows dropped ahead of rows_ (unidirectional)
    Cursor* fetching_ = nullptr; // the cursor whose rows are not all fetched yet
    bool uniDirectional_ = false;
    bool bof_ = true;
    bool eof_ = true;

    bool editing_ = false;
    std::map<int, Value> pending_;
};

} // namespace db
