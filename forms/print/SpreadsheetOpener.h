// Opening an exported spreadsheet: with the desktop's default application
// for .xlsx files, or else with LibreOffice. Programs are started through a
// replaceable launcher, so tests never start one.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace forms {


class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Runs a program to its end; its output, or nothing when it could not
    // run or failed.
    virtual std::optional<QString> output(const QString& program, const QStringList& arguments) = 0;
    // Starts a program without waiting; false when it could not start.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// The launcher in force: the real one unless a test installed another.
ProgramLauncher& launcher();
void setLauncher(ProgramLauncher* launcher); // null restores the real one

inline constexpr const char* kXlsxMimeType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// The desktop's default application, when the desktop has one for .xlsx.
bool openWithDesktopDefault(const QString& path);
bool openWithLibreOffice(const QString& path);

} // namespace forms
