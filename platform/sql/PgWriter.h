// The PostgreSQL generator's writer, shared by the files that write its
// parts: PgQueryWriter.cpp (statements and query shapes), PgExprWriter.cpp
// (expressions, conversions, comparisons), PgCallWriter.cpp (Oracle's
// built-in functions). Internal to platform/sql.
#pragma once

#include "platform/sql/Ast.h"

#include <QStringList>

namespace sql::pg {

using db::FieldType;

inline bool isNumeric(FieldType t) { return t == FieldType::Float || t == FieldType::Integer; }
inline bool isDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }
inline bool isLoose(const Expr& e) { return e.type == FieldType::Text || e.kind == ExprKind::Param; }
// Of the type of a bound value: a parameter, or TRUNC(:d), :d + 1 ...
inline bool paramTyped(const Expr& e)
{
    return e.kind == ExprKind::Param || (e.type == FieldType::Unknown && !e.typeFromParam.isEmpty());
}

enum class Conv { None, Num, Text, Date };

// How x converts when it meets `other` in a comparison, and when it goes to
// a result or column of type `target`.
Conv compareConv(const Expr& x, const Expr& other);
Conv assignConv(const Expr& x, FieldType target);

QString quoted(const QString& name);
QString literal(const QString& text);
QString objectName(const TableRef& t);
QString routineName(const QStringList& parts);

// Writes one statement; a block's statements each get a writer of their own.
class PgWriter {
public:
    QStringList statement(const Statement& s);

private:
    static QString alias(const TableRef& t) { return t.alias.isEmpty() ? t.name.last() : t.alias; }

    QString derivedName() { return QStringLiteral("\"ora_dt%1\"").arg(++derived_); }

    void where(const ExprPtr& w);

    void insert(const Statement& s);

    void update(const Statement& s);

    void query(const Query& q);

    void orderList(const std::vector<OrderItem>& items, bool byResultName);

    void orderDirection(const OrderItem& item);

    static bool nullsFirst(const OrderItem& item);

    void withList(const Query& q);

    void rownumCore(const SelectCore& c, bool wrap);

    void limitedRows() { o_ += QStringLiteral("WITH \"ora_rownum\" AS MATERIALIZED ("); }

    static int orderedItem(const SelectCore& c, const Expr& key);

    void rownumThenOrder(const Query& q);

    void limitedSource(const SelectCore& c);

    void core(const SelectCore& c, bool distinct = true);

    void fromAndWhere(const SelectCore& c);

    void tableRef(const TableRef& t);

    void list(const std::vector<ExprPtr>& items, std::size_t from = 0);

    void converted(const Expr& e, Conv conv);

    void compared(const Expr& x, const Expr& other) { converted(x, compareConv(x, other)); }

    // An operand of arithmetic or a numeric function: text must be a number.
    void number(const Expr& x) { converted(x, isLoose(x) ? Conv::Num : Conv::None); }

    void text(const Expr& x);

    void wholeNumber(const Expr& x);

    void date(const Expr& x) { converted(x, isLoose(x) ? Conv::Date : Conv::None); }

    void argument(const Expr& x, QChar kind);

    void flattenConcat(const Expr& e, std::vector<const Expr*>& parts);

    void concatenation(const std::vector<const Expr*>& parts);

    void binary(const Expr& e);

    void call(const Expr& e);

    void over(const Window& w);

    void greatestOrLeast(const Expr& e, bool greatest);

    void truncOrRound(const Expr& e, bool trunc);

    void toChar(const Expr& e);

    void mask(const Expr& m, bool dateMask);

    void trim(const Expr& e);

    void cast(const Expr& e);

    void listagg(const Expr& e);

    void scalarSubquery(const Query& q);

    void decode(const Expr& e);

    void name(const Expr& e);

    void expr(const Expr& e);

    void inList(const Expr& e);

    void inQuery(const Expr& e);

    QString o_;
    int depth_ = 0;
    int derived_ = 0;
};

} // namespace sql::pg
