// The three kinds of lookup the panel opens, as the module provides them:
// the shared single-choice and report-filter dialogs made at start-up, and
// a multiple-selection dialog made for one call.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace stock::lookups {

// "Iniciado" and "Contendo", the search comparisons the panel starts with.
inline constexpr int kIniciado = 1;
inline constexpr int kContendo = 3;

// The first column of the chosen row; none when the user cancelled.
std::optional<QString> chooseOne(const QString& sql, int defaultOperator);
// The chosen codes of the report filter; none when cancelled.
std::optional<QStringList> chooseFiltered(const QString& sql);
// The first column of every marked row; none when cancelled.
std::optional<QStringList> chooseSeveral(const QString& sql);

} // namespace stock::lookups
