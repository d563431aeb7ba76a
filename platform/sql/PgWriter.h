// The PostgreSQL generator's writer: the hooks of the shared walk and the
// PostgreSQL forms of their own, in the files that write its parts:
// PgQueryWriter.cpp (statements and query shapes), PgExprWriter.cpp
// (names, conversions, arithmetic, ||, LIKE, IN), PgCallWriter.cpp
// (Oracle's built-in functions). Internal to platform/sql.
#pragma once

#include "platform/sql/SqlWriter.h"

namespace sql::pg {

// Of the type of a bound value: a parameter, or TRUNC(:d), :d + 1 ...
inline bool paramTyped(const Expr& e)
{
    return e.kind == ExprKind::Param || (e.type == FieldType::Unknown && !e.typeFromParam.isEmpty());
}

QString quoted(const QString& name);
QString objectName(const TableRef& t);
QString routineName(const QStringList& parts);

// A number meeting a date (or a date a number) goes through the conversion
// too, which refuses it with Oracle's error rather than the server's.
class PgWriter final : public SqlWriter {
public:
    PgWriter() : SqlWriter(true) {}

private:
    // PgQueryWriter.cpp
    QString ident(const QString& name) const override;
    // PgValueLists.cpp: the value lists a statement takes as bound arrays.
    QString tableName(const TableRef& t) const override;
    void finish() override;
    QString dualTable() const override;
    QString derivedAlias(const QString& name) override;
    QString commaJoin() const override;
    QStringList nested(const Statement& s) override { return PgWriter().statement(s); }
    QString emptyBlock() const override { return QStringLiteral("SELECT NULL WHERE false"); }
    void setRole(const Statement& s) override;
    void rownumThenOrder(const Query& q) override;
    static int orderedItem(const SelectCore& c, const Expr& key);
    QString derivedName() { return QStringLiteral("\"ora_dt%1\"").arg(++derived_); }

    // PgExprWriter.cpp
    QString adapter(const QString& name) const override { return QStringLiteral("est03.") + name; }
    void textArgument(const Expr& x) override { text(x); }
    QString nullMatchingEquals() const override { return QStringLiteral(" IS NOT DISTINCT FROM "); }
    QString comparisonOperator(const QString& op) const override;
    QString routine(const Expr& e) const override { return routineName(e.parts); }
    // The clock is the statement's start moved by the offset the session
    // read when it opened: the server folds it while it plans and reads it
    // at no cost per row.
    void sysdate() override { o_ += QStringLiteral("est03.host_sysdate()"); }
    QString user() const override { return QStringLiteral("est03.host_user()"); }
    void rowid(const Expr& e) override;
    void like(const Expr& e) override;
    void inList(const Expr& e) override;
    void concatenation(const std::vector<const Expr*>& parts) override;
    bool dateArithmetic(const Expr& e) override;
    void division(const Expr& l, const Expr& r) override;
    void text(const Expr& x);
    void wholeNumber(const Expr& x);
    void date(const Expr& x) { converted(x, isLoose(x) ? Conv::Date : Conv::None); }
    void argument(const Expr& x, QChar kind);

    // PgCallWriter.cpp
    void call(const Expr& e) override;
    void scalarSubquery(const Query& q) override;
    void greatestOrLeast(const Expr& e, bool greatest);
    void truncOrRound(const Expr& e, bool trunc);
    void toChar(const Expr& e);
    void mask(const Expr& m, bool dateMask);
    void trim(const Expr& e);
    void cast(const Expr& e);
    void listagg(const Expr& e);

    int derived_ = 0;
    mutable QString valueListTable_; // VORNA.CLAUSULA_IN as the catalog names it
};

} // namespace sql::pg
