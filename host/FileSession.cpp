// The host's session on an embedded database file.
#include "host/HostSession.h"

#include "hostdb/HostDatabase.h"

#include <sqlite3.h>
#include <stdexcept>

namespace host {

namespace {

// Owns the database through db_, so the handle given out by connection() is valid only while this
// object lives.
class FileSession final : public HostSession {
public:
    explicit FileSession(const QString& path) : db_(hostdb::openDatabase(path)) {}

    bool companyExists(int company) override
    {
        sqlite3_stmt* s = nullptr;
        // When preparing fails, SQLite leaves the statement null, so there is nothing to finalize
        // before throwing.
        if (sqlite3_prepare_v2(db_.get(), "select 1 from vorna_fis__empresa where codigo_empresa = ?", -1, &s, nullptr)
            != SQLITE_OK)
            fail();
        sqlite3_bind_int(s, 1, company);
        const bool found = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        return found;
    }

    void setNlsParameters() override
    {
        // The routine is an SQL function, so a select runs it; the null callback discards the row.
        if (sqlite3_exec(db_.get(), "select vorna__set_nls_parameters()", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }

    void writeSessionParameters(int language, int company) override
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), "insert into vorna__vorna_session (name, c_value, n_value) values (?, ?, ?)",
                               -1, &s, nullptr)
            != SQLITE_OK)
            fail();
        const auto [first, second] = sessionParameters(language, company);
        // Numbers the rows in the order the module reads them: the language gets n_value 1 and the
        // company 2.
        int order = 1;
        for (const SessionParameter& p : {first, second}) {
            const QByteArray v = p.value.toUtf8();
            // The name is a string literal and outlives the statement, so SQLite may keep the
            // pointer. The value's bytes in v die with this pass of the loop, so SQLite must copy
            // them.
            sqlite3_bind_text(s, 1, p.name, -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 3, order++);
            const int rc = sqlite3_step(s);
            // The reset readies the statement for the next row's bindings; the step's result is
            // kept in rc first, to be judged afterwards.
            sqlite3_reset(s);
            if (rc != SQLITE_DONE) {
                // fail() throws, so the statement has to be released before it.
                sqlite3_finalize(s);
                fail();
            }
        }
        sqlite3_finalize(s);
    }

    Est03Connection connection() const override { return {EST03_DRIVER_SQLITE3, db_.get()}; }

private:
    [[noreturn]] void fail() const { throw std::runtime_error(sqlite3_errmsg(db_.get())); }

    hostdb::SqliteHandle db_;
};

} // namespace

std::unique_ptr<HostSession> openFileSession(const QString& path)
{
    return std::make_unique<FileSession>(path);
}

} // namespace host
