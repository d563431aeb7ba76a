// SQLite backend. A statement handle is owned by a unique_ptr with
// sqlite3_finalize as its deleter, so every path frees it, failing ones too.
#include "platform/db/SqliteBackend.h"
#include "platform/db/DbError.h"
#include "platform/db/RowBuffer.h"
#include "platform/db/Translator.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {

namespace {

struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Long enough for a report's statements: in WAL mode only another writer's
// transaction makes a connection wait.
constexpr int kBusyTimeoutMs = 30000;

[[noreturn]] void fail(sqlite3* handle, int rc, const QString& sql)
{
    const int code = handle ? sqlite3_extended_errcode(handle) : rc;
    QString msg = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
    if ((code & 0xff) == SQLITE_BUSY)
        msg = QStringLiteral("The database is busy: another program kept it locked for more than %1 s (%2)")
                  .arg(kBusyTimeoutMs / 1000)
                  .arg(msg);
    throw DbError(code, msg, sql);
}

FieldType typeFromDeclaration(const char* decl)
{
    if (!decl)
        return FieldType::Unknown;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.startsWith("DATETIME") || d.startsWith("TIMESTAMP") || d == "DATE")
        return FieldType::DateTime; // an Oracle DATE always carries a time of day
    if (d.contains("INT"))
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return FieldType::Text;
    if (d.contains("BLOB") || d.contains("RAW"))
        return FieldType::Blob;
    if (d.contains("NUM") || d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("DEC"))
        return FieldType::Float;
    return FieldType::Unknown;
}

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite3* handle, StmtPtr stmt, QString sql)
        : handle_(handle), stmt_(std::move(stmt)), sql_(std::move(sql)) {}

    void bind(const QString& name, const Value& v) override
    {
        const int index = sqlite3_bind_parameter_index(stmt_.get(), (u':' + name).toUtf8().constData());
        if (index == 0)
            return;
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case Value::Kind::Null: rc = sqlite3_bind_null(stmt_.get(), index); break;
        case Value::Kind::Integer: rc = sqlite3_bind_int64(stmt_.get(), index, v.toInteger()); break;
        case Value::Kind::Float:
        case Value::Kind::Date:
        case Value::Kind::DateTime: rc = sqlite3_bind_double(stmt_.get(), index, v.toFloat()); break;
        case Value::Kind::Text: {
            // The host database treats an empty text as null; so do we.
            const QByteArray utf8 = v.toText().toUtf8();
            rc = utf8.isEmpty() ? sqlite3_bind_null(stmt_.get(), index)
                                : sqlite3_bind_text(stmt_.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Kind::Bytes: {
            const QByteArray b = v.toBytes();
            rc = sqlite3_bind_blob(stmt_.get(), index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(handle_, rc, sql_);
    }

    void clearBindings() override { sqlite3_clear_bindings(stmt_.get()); }

    bool step() override
    {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Take the message before the reset clears it.
        const int code = sqlite3_extended_errcode(handle_);
        const QString msg = code == SQLITE_INTERRUPT
            ? QStringLiteral("ORA-01013: user requested cancel of current operation")
            : QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_reset(stmt_.get());
        throw DbError(code, msg, sql_);
    }

    void reset() override { sqlite3_reset(stmt_.get()); }
    int columnCount() const override { return sqlite3_column_count(stmt_.get()); }
    QString columnName(int col) const override { return QString::fromUtf8(sqlite3_column_name(stmt_.get(), col)); }
    FieldType declaredType(int col) const override { return typeFromDeclaration(sqlite3_column_decltype(stmt_.get(), col)); }

    void copyRow(RowBuffer& rows, int row) const override
    {
        // sqlite3_column_value takes the connection's mutex once; the
        // sqlite3_value_* readers after it take none.
        sqlite3_stmt* s = stmt_.get();
        for (int c = 0, n = rows.columns(); c < n; ++c) {
            sqlite3_value* v = sqlite3_column_value(s, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: rows.setInteger(row, c, sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: rows.setFloat(row, c, sqlite3_value_double(v)); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                rows.setText(row, c, text, sqlite3_value_bytes(v));
                break;
            }
            case SQLITE_BLOB: {
                const void* data = sqlite3_value_blob(v);
                rows.setBytes(row, c, data, sqlite3_value_bytes(v));
                break;
            }
            default: break; // the row starts as nulls
            }
        }
    }

private:
    sqlite3* handle_;
    StmtPtr stmt_;
    QString sql_;
};

// Report work reads hundreds of megabytes of labels and indexes again and
// again; SQLite's default 2 MB page cache turned that into constant reads.
// Mapping the file shares the system's page cache instead of copying it,
// and the larger cache holds the interior pages that mapping leaves cold.
// Both are settings of this connection only, and best effort: a build of
// SQLite without mapping keeps its cache setting.
void sizeForReports(sqlite3* handle)
{
    sqlite3_exec(handle, "PRAGMA cache_size = -32768; PRAGMA mmap_size = 1073741824;", nullptr, nullptr, nullptr);
}

} // namespace

namespace {
std::function<void(sqlite3*)>& serverInstaller()
{
    static std::function<void(sqlite3*)> installer;
    return installer;
}
} // namespace

void setServerInstaller(std::function<void(sqlite3*)> installer) { serverInstaller() = std::move(installer); }

std::unique_ptr<Cursor> prepareSqlite(sqlite3* handle, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(handle, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK)
        fail(handle, rc, sql);
    if (!stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The statement text is empty"), sql);
    for (; tail && *tail; ++tail) {
        if (!QChar::isSpace(uchar(*tail)) && *tail != ';')
            throw DbError(SQLITE_MISUSE, QStringLiteral("Only one statement may be given at a time"), sql);
    }
    return std::make_unique<SqliteCursor>(handle, std::move(stmt), sql);
}

SqliteConnection::SqliteConnection(sqlite3* handle, bool owned, std::shared_ptr<Translator> translator)
    : handle_(handle), owned_(owned), translator_(std::move(translator))
{
    sizeForReports(handle_);
    if (translator_)
        translator_->attach(handle_);
}

SqliteConnection::~SqliteConnection()
{
    if (owned_)
        sqlite3_close_v2(handle_);
}

std::unique_ptr<SqliteConnection> SqliteConnection::openFile(const QString& path, std::shared_ptr<Translator> translator)
{
    sqlite3* handle = nullptr;
    // An absolute name is never read as a "file:" URI.
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int rc = sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw DbError(rc, QStringLiteral("Cannot open database file '%1': %2").arg(path, msg));
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    sqlite3_extended_result_codes(handle, 1);
    // Readers and writers do not block each other in WAL mode. The mode stays
    // with the file; a file we may only read keeps the one it has.
    sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (serverInstaller()) {
        try {
            serverInstaller()(handle);
        } catch (...) {
            sqlite3_close_v2(handle);
            throw;
        }
    }
    return std::make_unique<SqliteConnection>(handle, true, std::move(translator));
}

void SqliteConnection::cancel() { sqlite3_interrupt(handle_); }

// A deferred transaction reads at the moment of its first read, which is
// taken at once: a writer's commit after this point stays out of every
// statement until the end. In WAL mode the writers go on meanwhile.
bool SqliteConnection::beginReadSnapshot()
{
    if (!sqlite3_get_autocommit(handle_))
        return false;
    auto run = [this](const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(handle_, sql, nullptr, nullptr, &message);
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        if (rc != SQLITE_OK)
            throw DbError(sqlite3_extended_errcode(handle_), text, QString::fromLatin1(sql));
    };
    run("BEGIN");
    try {
        run("SELECT count(*) FROM sqlite_schema");
    } catch (...) {
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

void SqliteConnection::endReadSnapshot() noexcept
{
    if (sqlite3_get_autocommit(handle_))
        return;
    if (sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

PreparedStatement SqliteConnection::prepare(const QString& text)
{
    PreparedStatement out;
    if (!translator_) {
        out.cursors.push_back(prepareSqlite(handle_, text));
        return out;
    }
    const auto translation = translator_->translate(text, handle_);
    for (const QString& sql : translation->statements)
        out.cursors.push_back(prepareSqlite(handle_, sql));
    out.columnNames = translation->columnNames;
    out.columnTypes = translation->columnTypes;
    out.columnTypeParams = translation->columnTypeParams;
    out.textBindings = translation->textBindings;
    return out;
}

} // namespace db
