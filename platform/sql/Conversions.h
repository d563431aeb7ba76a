// The implicit conversions Oracle makes, as both generators print them:
// which operand of a comparison, an assignment or a result turns into a
// number, a date or text. Internal to platform/sql.
#pragma once

#include "platform/sql/Ast.h"

namespace sql {

using db::FieldType;

inline bool isNumeric(FieldType t) { return t == FieldType::Float || t == FieldType::Integer; }
inline bool isDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }
inline bool isLoose(const Expr& e) { return e.type == FieldType::Text || e.kind == ExprKind::Param; }

enum class Conv { None, Num, Text, Date };

// How x converts when it meets `other` in a comparison: Oracle turns text
// into a number or a date, never the other way round.
Conv compareConv(const Expr& x, const Expr& other);

// How x converts to the type of a result or a target column. Where a
// dialect would mix dates and numbers silently, `datesMeetNumbers` sends a
// number meeting a date (or a date a number) through the conversion too,
// which refuses it with Oracle's error.
Conv assignConv(const Expr& x, FieldType target, bool datesMeetNumbers);

// A text literal in single quotes.
QString literal(const QString& text);

} // namespace sql
