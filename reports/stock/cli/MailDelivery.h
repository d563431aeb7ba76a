// Where est03-report's written report goes: the file of -o (or standard
// output) and, with --mail-to, by mail, attached, with the filter summary in
// the body. Mailed without -o, the file is a private temporary one, removed
// once sent.
#pragma once

namespace stock::output {
struct Format;
struct Job;
}

namespace stock::cli {

struct Options;

// False when cancelled. A mail that could not be sent throws a
// mail::SendError that says so and why; the file of -o stays written.
bool deliverReport(const output::Format& format, output::Job& job, const Options& options);

} // namespace stock::cli
