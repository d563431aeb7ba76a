// The walk over an analysed statement that both generators share: DML,
// query shapes (WITH, set operations, joins, ROWNUM limits, GROUP BY,
// ORDER BY with Oracle's NULLS placement) and the expressions whose form is
// the same on both databases (CASE, DECODE, NVL, BETWEEN, IN, EXISTS,
// comparisons, arithmetic). A dialect prints names, conversions, functions
// and whatever else it spells its own way through the hooks. Internal to
// platform/sql.
#pragma once

#include "platform/sql/Conversions.h"

#include <QStringList>

namespace sql {

class SqlWriter {
public:
    virtual ~SqlWriter() = default;

    // One statement's text; a block's statements each get a writer of their own.
    QStringList statement(const Statement& s);

protected:
    // datesMeetNumbers: see assignConv().
    explicit SqlWriter(bool datesMeetNumbers) : datesMeetNumbers_(datesMeetNumbers) {}

    // --- what a dialect spells its own way
    virtual QString ident(const QString& name) const = 0;
    virtual QString tableName(const TableRef& t) const = 0;
    // DUAL, as a derived table of one row with the column DUMMY.
    virtual QString dualTable() const = 0;
    // The alias a derived table takes (" AS name"), or the one it must
    // take where it has none.
    virtual QString derivedAlias(const QString& name) = 0;
    // What an Oracle comma between tables becomes.
    virtual QString commaJoin() const = 0;
    // The name of one of the adapter's own ora_* functions.
    virtual QString adapter(const QString& name) const = 0;
    // An argument of an adapter function that takes text.
    virtual void textArgument(const Expr& x) { expr(x); }
    // The operator DECODE compares with, NULL matching NULL.
    virtual QString nullMatchingEquals() const = 0;
    virtual QString comparisonOperator(const QString& op) const { return op; }
    virtual QString routine(const Expr& e) const = 0;
    virtual QStringList nested(const Statement& s) = 0;
    virtual QString emptyBlock() const = 0;
    virtual void setRole(const Statement& s) = 0;
    // Called with a statement's whole text written.
    virtual void finish() {}
    virtual void sysdate() = 0;
    virtual QString user() const = 0;
    virtual void rowid(const Expr& e) = 0;
    virtual void call(const Expr& e) = 0;
    virtual void like(const Expr& e) = 0;
    virtual void inList(const Expr& e);
    virtual void concatenation(const std::vector<const Expr*>& parts) = 0;
    // Date arithmetic, for + and -; false where the operands are numbers.
    virtual bool dateArithmetic(const Expr& e) = 0;
    virtual void division(const Expr& l, const Expr& r) = 0;
    virtual void scalarSubquery(const Query& q) = 0;
    // A single-block query limited by ROWNUM and then sorted.
    virtual void rownumThenOrder(const Query& q) = 0;

    // --- the shared walk
    static QString alias(const TableRef& t) { return t.alias.isEmpty() ? t.name.last() : t.alias; }
    static bool nullsFirst(const OrderItem& item);

    void query(const Query& q);
    void where(const ExprPtr& w);
    void orderList(const std::vector<OrderItem>& items, bool byResultName);
    void orderDirection(const OrderItem& item);
    void limitedRows();
    // The end of the limited rows: ") SELECT * FROM ora_rownum)".
    void limitedRowsEnd(const QString& limit);
    void core(const SelectCore& c, bool distinct = true);
    void fromAndWhere(const SelectCore& c);
    void tableRef(const TableRef& t);
    void list(const std::vector<ExprPtr>& items, std::size_t from = 0);

    void expr(const Expr& e);
    void name(const Expr& e);
    // The start of a conversion's call, up to its "(".
    QString conversion(Conv conv) const;
    void converted(const Expr& e, Conv conv);
    void compared(const Expr& x, const Expr& other) { converted(x, compareConv(x, other)); }
    Conv assigned(const Expr& x, FieldType target) const { return assignConv(x, target, datesMeetNumbers_); }
    // An operand of arithmetic or a numeric function: text must be a number.
    void number(const Expr& x) { converted(x, isLoose(x) ? Conv::Num : Conv::None); }
    // The call forms both dialects print alike: a schema routine, TO_NUMBER
    // of a number, DECODE, NVL, NVL2; false for any other call.
    bool sharedCall(const Expr& e);
    void over(const Window& w);
    // TRIM([LEADING|TRAILING|BOTH] [c] FROM s)
    void trimFrom(const Expr& e);

    QString o_;
    int depth_ = 0;

private:
    void insert(const Statement& s);
    void update(const Statement& s);
    void withList(const Query& q);
    void rownumCore(const SelectCore& c, bool wrap);
    void limitedSource(const SelectCore& c);
    void binary(const Expr& e);
    void inQuery(const Expr& e);
    void decode(const Expr& e);

    const bool datesMeetNumbers_;
};

} // namespace sql
