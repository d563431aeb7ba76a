// The Oracle built-in functions the adapter takes, as data: the SQLite
// function each one becomes, how many arguments it takes, and its type.
#pragma once

#include "platform/db/Value.h"

#include <QStringView>

namespace sql {

enum class ResultType { Text, Float, DateTime, FirstArg, Special };

// Functions whose translation is more than a renamed call.
enum class Special { None, Decode, Nvl, Nvl2, Trunc, ToChar, Round, Trim, Cast, Extract, Listagg };

struct FunctionEntry {
    const char16_t* oracle;
    const char16_t* sqlite;
    int minArgs;
    int maxArgs;
    ResultType result;
    Special special = Special::None;
    bool aggregate = false;  // may take DISTINCT and OVER
    bool windowOnly = false; // needs OVER
};

// The entry for an upper-case Oracle name, or null.
const FunctionEntry* findFunction(QStringView oracleName);

} // namespace sql
