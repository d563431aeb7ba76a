// The subcommands of est03-hostdb; each takes its own arguments (without
// the subcommand's name) and returns the process exit code.
#pragma once

#include <QStringList>

int runCreate(const QStringList& args);
int runSql(const QStringList& args);
