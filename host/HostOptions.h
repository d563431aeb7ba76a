// The demo host's command line, read before any window exists so that
// --help and a refused option need no display.
#pragma once

#include <QString>
#include <QStringList>

namespace host {

struct Options {
    QString db;
    QString module;
    int language = 1;
    int company = 1;
    bool nonModal = false;
    qint64 scale = 20000;
    QString screenshot;        // a picture of the report window, then close it
    QString screenshotPreview; // and of the preview's first page
};

struct ParsedOptions {
    enum Outcome { Run, Help, Refused } outcome = Run;
    Options options;
    QString text; // the help text, or why the command line was refused
};

// arguments: the whole command line, the program's name first.
ParsedOptions parseOptions(const QStringList& arguments, const QString& defaultDb, const QString& defaultModule);

} // namespace host
