// How deep a statement may nest. The parser, the analyzer, the (+) rewrite
// and the generator each recurse once per level of the syntax tree, and so
// does freeing it; a statement of any shape that goes deeper is refused
// with an error rather than allowed to exhaust the stack.
#pragma once

#include "platform/sql/SqlError.h"

namespace sql {

// Far above what any designed statement needs, and low enough that every
// pass stays well inside a thread's stack under the sanitizers too.
constexpr int kMaxNesting = 200;

// Refuses a statement whose tree reaches `height` levels.
void checkNesting(int height, Pos pos);

// One level of a recursive pass: counts it on `depth` for as long as it
// lives and refuses the statement past kMaxNesting.
class NestingGuard {
public:
    NestingGuard(int& depth, Pos pos) : depth_(depth)
    {
        checkNesting(depth_ + 1, pos);
        ++depth_;
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth_;
};

} // namespace sql
