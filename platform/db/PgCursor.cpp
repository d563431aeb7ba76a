#include "platform/db/PgCursor.h"

#include "platform/db/PgErrors.h"
#include "platform/db/PgText.h"
#include "platform/db/RowBuffer.h"
#include "platform/db/StatementWait.h"

#include <algorithm>
#include <libpq-fe.h>

namespace db {

namespace {

constexpr PgOid kTextType = 25;

// "could not determine data type of parameter": the server says so as an
// indeterminate or as an ambiguous parameter, by the statement's shape.
bool isIndeterminate(const PGresult* result)
{
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state && (qstrcmp(state, "42P18") == 0 || qstrcmp(state, "42P08") == 0);
}

} // namespace

PgCursor::PgCursor(std::shared_ptr<PgSession> session, const QString& text)
    : session_(std::move(session)), text_(text)
{
    PgStatementText numbered = numberParameters(text);
    sql_ = std::move(numbered.sql);
    names_ = std::move(numbered.names);
    values_.resize(names_.size());
    lists_ = ValueLists::parametersIn(text);
    listTexts_.resize(lists_.size());
}

PgCursor::~PgCursor()
{
    reset();
    deallocate();
}

pg_conn* PgCursor::liveConnection() const
{
    if (!session_->connection)
        throw oracleError(3114, QStringLiteral("not connected to the database server"), text_);
    if (PQstatus(session_->connection) == CONNECTION_BAD)
        throw pgError(session_->connection, nullptr, text_);
    return session_->connection;
}

void PgCursor::bind(const QString& name, const Value& value)
{
    for (std::size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i].name == name)
            listTexts_[i] = value.toText();
    const qsizetype index = names_.indexOf(name);
    if (index >= 0)
        values_[index] = value;
}

void PgCursor::clearBindings()
{
    for (Value& v : values_)
        v = Value();
}

void PgCursor::ensurePrepared()
{
    std::vector<PgOid> types(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        types[i] = pgParam(values_[i]).type;
        // A null fits whatever the statement was prepared for.
        if (values_[i].isNull() && !statementName_.isEmpty())
            types[i] = paramTypes_[i];
    }
    if (!statementName_.isEmpty() && types == paramTypes_)
        return;
    PGconn* conn = liveConnection();
    session_->makeFree(this);
    deallocate();
    const QByteArray name = session_->nextStatementName();
    PGresult* prepared = PQprepare(conn, name.constData(), sql_.constData(), int(types.size()), types.data());
    if (isIndeterminate(prepared) && std::find(types.begin(), types.end(), 0) != types.end()) {
        // A text or a null where nothing gives it a type (":P IS NULL"):
        // it goes as text.
        std::vector<PgOid> texts = types;
        std::replace(texts.begin(), texts.end(), PgOid(0), kTextType);
        PQclear(prepared);
        prepared = PQprepare(conn, name.constData(), sql_.constData(), int(texts.size()), texts.data());
    }
    requireStatus(conn, prepared, PGRES_COMMAND_OK, text_);
    PQclear(prepared);

    statementName_ = name;
    paramTypes_ = std::move(types);
    PGresult* described = PQdescribePrepared(conn, name.constData());
    requireStatus(conn, described, PGRES_COMMAND_OK, text_);
    const int n = PQnfields(described);
    columnNames_.clear();
    columnTypes_.resize(n);
    for (int c = 0; c < n; ++c) {
        columnNames_ << QString::fromUtf8(PQfname(described, c));
        columnTypes_[c] = PQftype(described, c);
    }
    PQclear(described);
}

// The lists the statement reads go to the session's settings first, those
// that differ from what it holds.
void PgCursor::setValueLists()
{
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const QString& name = lists_[i].name;
        const auto held = session_->listSettings.find(name);
        if (held != session_->listSettings.end() && held->second == listTexts_[i])
            continue;
        PGconn* conn = liveConnection();
        session_->makeFree(this);
        const QByteArray key = name.toUtf8(), text = listTexts_[i].toUtf8();
        const char* values[] = {key.constData(), text.constData()};
        PGresult* r = PQexecParams(conn, "SELECT set_config($1, $2, false)", 2, nullptr, values, nullptr, nullptr, 0);
        requireStatus(conn, r, PGRES_TUPLES_OK, text_);
        PQclear(r);
        session_->listSettings[name] = listTexts_[i];
    }
}

void PgCursor::start()
{
    reset();
    setValueLists();
    ensurePrepared();
    PGconn* conn = liveConnection();
    session_->makeFree(this);
    const int n = int(values_.size());
    std::vector<PgParam> params(n);
    std::vector<const char*> data(n);
    std::vector<int> lengths(n), formats(n);
    for (int i = 0; i < n; ++i) {
        params[i] = pgParam(values_[i]);
        data[i] = params[i].isNull ? nullptr : params[i].data.constData();
        lengths[i] = int(params[i].data.size());
        formats[i] = params[i].binary ? 1 : 0;
    }
    if (!PQsendQueryPrepared(conn, statementName_.constData(), n, data.data(), lengths.data(), formats.data(), 0))
        throw pgError(conn, nullptr, text_);
    PQsetSingleRowMode(conn);
    session_->streaming = this;
    running_ = true;
}

bool PgCursor::step()
{
    clearCurrent();
    if (!running_)
        start();
    if (!buffered_.empty()) {
        current_ = buffered_.front();
        buffered_.pop_front();
        return true;
    }
    if (session_->streaming == this)
        return readNext();
    running_ = false;
    if (bufferedError_) {
        const DbError e = *bufferedError_;
        bufferedError_.reset();
        throw e;
    }
    return false;
}

bool PgCursor::readNext()
{
    PGconn* conn = session_->connection;
    waitForResult(conn);
    PGresult* r = PQgetResult(conn);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_COMMAND_OK;
    if (status == PGRES_SINGLE_TUPLE) {
        current_ = r;
        return true;
    }
    std::optional<DbError> error;
    if (status == PGRES_EMPTY_QUERY)
        error = DbError(0, QStringLiteral("The statement text is empty"), text_);
    else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        error = pgError(conn, r, text_);
    PQclear(r);
    discardStream();
    running_ = false;
    if (error)
        throw *error;
    return false;
}

void PgCursor::bufferRest()
{
    PGconn* conn = session_->connection;
    while (PGresult* r = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE) {
            buffered_.push_back(r);
            continue;
        }
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !bufferedError_)
            bufferedError_ = pgError(conn, r, text_);
        PQclear(r);
    }
}

void PgCursor::discardStream()
{
    if (session_->streaming != this)
        return;
    session_->streaming = nullptr;
    while (PGresult* r = PQgetResult(session_->connection))
        PQclear(r);
}

void PgCursor::clearCurrent()
{
    PQclear(current_);
    current_ = nullptr;
}

void PgCursor::reset()
{
    clearCurrent();
    discardStream();
    for (PGresult* r : buffered_)
        PQclear(r);
    buffered_.clear();
    bufferedError_.reset();
    running_ = false;
}

void PgCursor::deallocate()
{
    if (statementName_.isEmpty())
        return;
    PGconn* conn = session_->connection;
    if (conn && PQstatus(conn) == CONNECTION_OK) {
        session_->makeFree(this);
        const QByteArray sql = "DEALLOCATE " + statementName_;
        PQclear(PQexec(conn, sql.constData()));
    }
    statementName_.clear();
}

int PgCursor::columnCount() const
{
    // The columns are known once the statement is prepared, which waits
    // for the bound values' kinds: asked before the first step, it prepares.
    const_cast<PgCursor*>(this)->ensurePrepared();
    return int(columnTypes_.size());
}

QString PgCursor::columnName(int col) const { return columnNames_.value(col); }

FieldType PgCursor::declaredType(int col) const
{
    return col >= 0 && col < int(columnTypes_.size()) ? pgFieldType(columnTypes_[col]) : FieldType::Unknown;
}

void PgCursor::copyRow(RowBuffer& rows, int row) const
{
    if (!current_)
        return;
    for (int c = 0, n = rows.columns(); c < n && c < int(columnTypes_.size()); ++c) {
        if (PQgetisnull(current_, 0, c))
            continue;
        copyPgValue(rows, row, c, columnTypes_[c], PQgetvalue(current_, 0, c), PQgetlength(current_, 0, c));
    }
}

} // namespace db
