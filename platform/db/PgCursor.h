// A cursor over one PostgreSQL statement: prepared once per connection with
// parameter types taken from the bound values' kinds (prepared again only
// when the kinds change), run with its rows read one at a time, and
// deallocated when it goes.
#pragma once

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/PgSession.h"
#include "platform/db/PgValues.h"

#include <deque>
#include <memory>
#include <optional>

struct pg_result;

namespace db {


class PgCursor final : public Cursor, private PgStream {
public:
    PgCursor(std::shared_ptr<PgSession> session, const QString& text);
    ~PgCursor() override;
    PgCursor(const PgCursor&) = delete;
    PgCursor& operator=(const PgCursor&) = delete;

    void bind(const QString& name, const Value& value) override;
    void clearBindings() override;
    bool step() override;
    void reset() override;
    int columnCount() const override;
    QString columnName(int col) const override;
    FieldType declaredType(int col) const override;
    void copyRow(RowBuffer& rows, int row) const override;

private:
    void bufferRest() override;
    void ensurePrepared();
    void setValueLists();
    void start();
    bool readNext();
    void discardStream();
    void deallocate();
    void clearCurrent();
    pg_conn* liveConnection() const;

    std::shared_ptr<PgSession> session_;
    QString text_;
    QByteArray sql_;
    QStringList names_;
    std::vector<Value> values_;
    // The value lists the statement reads from session settings, and their
    // bound texts.
    std::vector<ValueLists::Parameter> lists_;
    std::vector<QString> listTexts_;

    QByteArray statementName_;     // empty until prepared
    std::vector<PgOid> paramTypes_; // as asked for by the values' kinds
    QStringList columnNames_;
    std::vector<PgOid> columnTypes_;

    bool running_ = false;
    pg_result* current_ = nullptr;
    std::deque<pg_result*> buffered_;
    std::optional<DbError> bufferedError_;
};

} // namespace db
