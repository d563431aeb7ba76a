// The frame every stand-in function body runs in: typed access to the
// arguments and the result, the connection's session, and a wrapper that
// turns C++ exceptions into SQLite errors so none crosses the C library.
#pragma once

#include "hostdb/Session.h"

#include <QString>
#include <optional>

struct sqlite3_context;
struct sqlite3_value;

namespace hostdb {

class RoutineCall {
public:
    RoutineCall(sqlite3_context* ctx, int argc, sqlite3_value** argv, Session& session)
        : ctx_(ctx), argc_(argc), argv_(argv), session_(session) {}

    Session& session() { return session_; }
    int argCount() const { return argc_; }
    bool isNull(int i) const;
    bool isText(int i) const;
    QString text(int i) const;
    // A number, converting text under the session's NLS; throws on bad text.
    std::optional<double> number(int i) const;

    void setNull();
    void setText(const QString& v);
    void setReal(double v);
    void setInteger(qint64 v);
    // An SQLite pointer value tagged with type (see sqlite3_result_pointer).
    void setPointer(void* p, const char* type);

private:
    sqlite3_context* ctx_;
    int argc_;
    sqlite3_value** argv_;
    Session& session_;
};

using RoutineBody = void (*)(RoutineCall&);

// Registers body as an SQL function of the session's connection. With
// onDrop the function owns the session: SQLite calls onDrop when it drops
// the function (on close, on a new registration, or when registering fails).
void registerRoutine(Session& session, const char* name, int argc, RoutineBody body, bool deterministic = false,
                     void (*onDrop)(Session*) = nullptr);

// A routine error the user may read: the text becomes the SQLite error.
struct RoutineError {
    QString message;
};

// The error of a text that is no number under the session's conventions.
[[noreturn]] void throwInvalidNumber();

} // namespace hostdb
