// Argument access and the exception barrier of the stand-in's functions.
#include "hostdb/RoutineCall.h"

#include "platform/db/DbError.h"

#include <new>
#include <sqlite3.h>

namespace hostdb {

// Carries one SQL function call from SQLite into a C++ body and back. registerRoutine hands SQLite
// a heap-allocated Registration; dispatch gets it back on each call, wraps the raw arguments in a
// RoutineCall and runs the body, and an exception from the body ends as an error result. The
// accessors don't check the index against the argument count, so a body must stay within the count
// it was registered with.
bool RoutineCall::isNull(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_NULL; }
bool RoutineCall::isText(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_TEXT; }

QString RoutineCall::text(int i) const
{
    // The text call comes first because it may convert the value to UTF-8; the byte count read
    // after it then belongs to that form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv_[i]));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(argv_[i])) : QString();
}

std::optional<double> RoutineCall::number(int i) const
{
    // Stored numbers skip the NLS rules, so a session with a decimal comma still reads them
    // unchanged.
    switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return double(sqlite3_value_int64(argv_[i]));
    case SQLITE_FLOAT: return sqlite3_value_double(argv_[i]);
    default: break;
    }
    const QString t = text(i);
    // Empty text counts as NULL here, not as a bad number, which matches setText.
    if (t.isEmpty())
        return std::nullopt;
    if (const auto v = parseNumber(t, sessionNls(session_)))
        return v;
    throwInvalidNumber();
}

void RoutineCall::setNull() { sqlite3_result_null(ctx_); }

void RoutineCall::setText(const QString& v)
{
    if (v.isEmpty()) { // the host database keeps no empty texts
        sqlite3_result_null(ctx_);
        return;
    }
    const QByteArray utf8 = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this method returns.
    sqlite3_result_text(ctx_, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void RoutineCall::setReal(double v) { sqlite3_result_double(ctx_, v); }
void RoutineCall::setInteger(qint64 v) { sqlite3_result_int64(ctx_, v); }
// With no destructor given, SQLite never frees p, so its owner must keep it alive while the
// statement can use it.
void RoutineCall::setPointer(void* p, const char* type) { sqlite3_result_pointer(ctx_, p, type, nullptr); }

void throwInvalidNumber() { throw RoutineError{QStringLiteral("ORA-01722: invalid number")}; }

namespace {

struct Registration {
    Session* session;
    RoutineBody body;
    void (*onDrop)(Session*);
};

void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* reg = static_cast<Registration*>(sqlite3_user_data(ctx));
    try {
        RoutineCall call(ctx, argc, argv, *reg->session);
        reg->body(call);
    } catch (const RoutineError& e) {
        const QByteArray m = e.message.toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    } catch (const db::DbError& e) {
        const QByteArray m = e.message().toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
        // The code is set after the message because sqlite3_result_error resets it to
        // SQLITE_ERROR.
        if (e.code() != 0)
            sqlite3_result_error_code(ctx, e.code());
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        // Nothing may unwind through SQLite's frames.
        sqlite3_result_error(ctx, "unexpected failure in a routine", -1);
    }
}

void destroyRegistration(void* p)
{
    auto* reg = static_cast<Registration*>(p);
    if (reg->onDrop)
        reg->onDrop(reg->session);
    delete reg;
}

} // namespace

void registerRoutine(Session& session, const char* name, int argc, RoutineBody body, bool deterministic,
                     void (*onDrop)(Session*))
{
    auto* reg = new Registration{&session, body, onDrop};
    // Pass deterministic only for a body whose result depends on its arguments alone: SQLite may
    // then reuse one result within a statement.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // On failure SQLite calls destroyRegistration itself.
    if (sqlite3_create_function_v2(session.db, name, argc, flags, reg, dispatch, nullptr, nullptr,
                                   destroyRegistration) != SQLITE_OK)
        throw db::DbError(sqlite3_extended_errcode(session.db),
                          QStringLiteral("Cannot register the function %1: %2")
                              .arg(QString::fromLatin1(name), QString::fromUtf8(sqlite3_errmsg(session.db))));
}

} // namespace hostdb
