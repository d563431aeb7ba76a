// The typed syntax tree of an Oracle statement. The parser builds it; the
// analyzer fills in what names refer to and the type of every expression;
// the rewrites reshape it; the generator prints it as SQLite.
#pragma once

#include "platform/sql/SqlError.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace sql {

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

enum class ExprKind {
    Number,      // text: as written
    String,      // text: contents; '' never gets here (it is Null)
    Null,
    Param,       // text: NAME
    Name,        // parts: a column, or a routine called without parentheses
    Call,        // parts: function name; args; distinct, star (COUNT(*)), over;
                 // text: the keyword of TRIM (LEADING...), EXTRACT (YEAR...) or
                 // CAST (the type; args[1], args[2] its length or precision, scale)
    Unary,       // text: "-" / "+" / "NOT"; args[0]
    Binary,      // text: operator (AND OR = <> < > <= >= + - * / ||); args[0], args[1]
    Like,        // args: value, pattern[, escape]; negated
    Between,     // args: value, low, high; negated
    InList,      // args: value, items...; negated
    InQuery,     // args[0]: value; query; negated
    Exists,      // query; negated
    IsNull,      // args[0]; negated
    Case,        // operand (may be null); args: when, then, ...; elseExpr
    Subquery,    // scalar sub-query: query
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct Window {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
};

// What a name refers to, found by the analyzer.
enum class NameRef { Unresolved, Column, Routine, Sysdate, User, Rowid };

struct Expr {
    ExprKind kind;
    Pos pos;
    QString text;
    QStringList parts;
    std::vector<ExprPtr> args;
    ExprPtr operand;
    ExprPtr elseExpr;
    QueryPtr query;
    std::unique_ptr<Window> over;
    std::unique_ptr<Window> withinGroup; // LISTAGG ... WITHIN GROUP (ORDER BY ...)
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool outerMark = false; // a column marked (+)
    int height = 1;         // levels of the tree from here down, set by the parser

    // Filled by the analyzer.
    db::FieldType type = db::FieldType::Unknown;
    NameRef ref = NameRef::Unresolved;
    int source = -1;       // FROM position of the column's source in its own block
    int scopeDepth = 0;    // 0: the block itself; more: an enclosing block
    QString column;        // the column's name in its source
    // For an expression of unknown type whose type is that of a bind (:d,
    // TRUNC(:d), :d + 1): the bind's name; the result takes the bound type.
    QString typeFromParam;

    Expr(ExprKind k, Pos p) : kind(k), pos(p) {}
};

struct SelectItem {
    ExprPtr expr;          // null for * and T.*
    QString starQualifier; // for T.*; empty for a bare *
    QString alias;
    bool aliasQuoted = false;
    QString sourceText;    // the item as written, for the name Oracle gives it
    Pos pos;
    QString outName;       // filled by the analyzer: the column's name as Oracle gives it
};

enum class JoinKind { Comma, Inner, Left, Cross };

struct TableRef {
    QStringList name;      // a table or view; empty for a derived table
    QueryPtr subquery;
    QString alias;         // as Oracle sees it (upper-cased unless quoted)
    JoinKind join = JoinKind::Comma;
    ExprPtr on;
    Pos pos;
    // Filled by the analyzer.
    QString sqliteName;    // the object in the embedded database
    bool isDual = false;
};

struct SelectCore {
    Pos pos;
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // WHERE ROWNUM <= n, taken out of the WHERE: n; empty for all rows.
    QString rownumLimit;
    Pos rownumPos;
};

struct WithItem {
    QString name;          // as Oracle sees it
    QStringList columns;   // WITH name (a, b) AS ...; empty when not listed
    QueryPtr query;
    Pos pos;
};

// A result column as Oracle names and types it.
struct OutColumn {
    QString name;
    db::FieldType type = db::FieldType::Unknown;
    QString typeFromParam = {}; // see Expr::typeFromParam
};

struct Query {
    std::vector<WithItem> with; // WITH entries, each visible to the later ones and the query
    std::vector<SelectCore> branches;
    QStringList setOps;    // between branches: "UNION ALL", "UNION", "EXCEPT", "INTERSECT"
    std::vector<OrderItem> orderBy;
    QString limit;         // FETCH FIRST n ROWS ONLY: n; empty for all rows
    // Filled by the analyzer: the first branch's columns; known is false when
    // a * could not be expanded.
    std::vector<OutColumn> columns;
    bool columnsKnown = true;
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;

struct Assignment {
    QString column;
    ExprPtr value;
    Pos pos;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Block, Call, SetRole, Null } kind;
    Pos pos;
    QueryPtr query;                  // Select; Insert ... SELECT
    TableRef table;                  // Insert, Update, Delete
    QStringList columns;             // Insert
    std::vector<ExprPtr> values;     // Insert ... VALUES
    std::vector<Assignment> sets;    // Update
    ExprPtr where;                   // Update, Delete
    std::vector<StatementPtr> body;  // Block
    ExprPtr call;                    // Call: a Call or Name expression
    QString role;                    // SetRole
    QString password;                // SetRole
    // Filled by the analyzer: the declared types of the columns an INSERT's
    // values or an UPDATE's assignments go to, in their order.
    std::vector<db::FieldType> targetTypes;

    explicit Statement(Kind k, Pos p) : kind(k), pos(p) {}
};

} // namespace sql
