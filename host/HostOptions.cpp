// A bad value is refused with a message rather than read as 0 or ignored:
// "--company abc" must not quietly run the report for another company.
#include "host/HostOptions.h"

#include <QCommandLineParser>
#include <optional>

namespace host {

namespace {

// A whole number from min to max, or nothing.
std::optional<qint64> wholeNumber(const QString& text, qint64 min, qint64 max)
{
    bool ok = false;
    // The conversion fails on empty text, on trailing characters as in "12abc", and on a number
    // too large for 64 bits. Blanks around the number are accepted.
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Both limits are themselves allowed.
    if (!ok || n < min || n > max)
        return std::nullopt;
    return n;
}

// Qt's own options (-platform offscreen, -style fusion, ...) are the
// application object's; the host's parser must not refuse them.
QStringList withoutQtOptions(const QStringList& arguments)
{
    // These options take their value as the next argument, so both are dropped. An option missing
    // here would reach the host's parser, which refuses names it does not know.
    static const QStringList withValue = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                          "-style", "-stylesheet", "-display", "-geometry", "-qwindowgeometry",
                                          "-qwindowtitle", "-qwindowicon", "-session", "-name", "-title"};
    // These stand alone; dropping the argument after one of them would lose a host option.
    static const QStringList flags = {"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Index 0 is the program's name, which the parser expects first and skips, so it is kept
        // whatever it reads. For example, "est03-host -platform offscreen --db x" becomes
        // "est03-host --db x". If the option comes last, the extra step merely ends the loop.
        if (i > 0 && withValue.contains(a)) {
            ++i;
            continue;
        }
        // In the joined form, as in "-style=fusion", the value is part of the same argument, so
        // nothing more is skipped.
        if (i > 0 && (flags.contains(a) || a.startsWith(QLatin1String("-style=")) || a.startsWith(QLatin1String("-stylesheet="))))
            continue;
        kept << a;
    }
    return kept;
}

} // namespace

// Declares the options, parses, answers help, then checks the values one by one. The first problem
// ends the work, so a refused result names only that one and its options may be partly filled; use
// them only when the outcome is Run.
ParsedOptions parseOptions(const QStringList& arguments, const QString& defaultDb, const QString& defaultModule)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the EST03 stock report module on the embedded host database.\n"
                       "A missing database is created with sample data when EST03_ROLE_PASSWORD is set."));
    // An ordinary option, so that asking for help comes back as an outcome and the caller decides
    // how to show it.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("The host database: a file, or a PostgreSQL connection string."), QStringLiteral("file"),
                                defaultDb);
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module library."),
                                    QStringLiteral("file"), defaultModule);
    // Defaults are texts and pass through the same range checks below as typed values, so a
    // changed default must stay within its range.
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("The window's language: 1 Portuguese, 2 Spanish, 3 English."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("The default company's code."),
                                     QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption nonModal(QStringLiteral("non-modal"),
                                      QStringLiteral("Opens the report window without waiting for it."));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Labels in a new sample database."),
                                   QStringLiteral("n"), QStringLiteral("20000"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Saves a picture of the report window (PNG) and closes it."),
                                        QStringLiteral("file"));
    const QCommandLineOption screenshotPreview(
        QStringLiteral("screenshot-preview"),
        QStringLiteral("Previews the report on the first break, saves a picture of its first page (PNG) and closes."),
        QStringLiteral("file"));
    parser.addOptions({help, db, module, language, company, nonModal, scale, screenshot, screenshotPreview});

    ParsedOptions result;
    // Returns a copy of result with the outcome set, so each check can refuse in a single return
    // statement.
    const auto refuse = [&](const QString& why) {
        result.outcome = ParsedOptions::Refused;
        result.text = why + QStringLiteral("\nest03-host --help lists the options.");
        return result;
    };
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print the error and end the program.
    if (!parser.parse(withoutQtOptions(arguments)))
        return refuse(parser.errorText());
    // Help comes before the value checks, so "--help --company abc" shows the help, while an
    // unknown option beside --help has already been refused above.
    if (parser.isSet(help)) {
        result.outcome = ParsedOptions::Help;
        // Qt writes this placeholder in the usage line when no application object exists to supply
        // the program's name.
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("est03-host"));
        return result;
    }
    // The host takes options only, so a stray word, such as a value whose option was forgotten, is
    // refused and named.
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    Options& o = result.options;
    o.db = parser.value(db);
    o.module = parser.value(module);
    o.nonModal = parser.isSet(nonModal);
    // Both picture options have no default and stay empty when not given, which
    // takeScreenshotWhenShown reads as no picture wanted.
    o.screenshot = parser.value(screenshot);
    o.screenshotPreview = parser.value(screenshotPreview);
    // Catches an empty value given on the command line as well as an empty default.
    if (o.db.isEmpty())
        return refuse(QStringLiteral("--db needs a file name or a connection string."));
    // The range check makes the narrowing to int lossless; the same holds for the company below.
    if (const auto n = wholeNumber(parser.value(language), 1, 3))
        o.language = int(*n);
    else
        return refuse(QStringLiteral("--language must be 1 (Portuguese), 2 (Spanish) or 3 (English), not \"%1\".")
                          .arg(parser.value(language)));
    // Codes run from 1 to 999999, so 0 and 1000000 are both refused.
    if (const auto n = wholeNumber(parser.value(company), 1, 999999))
        o.company = int(*n);
    else
        return refuse(QStringLiteral("--company must be a company code, a whole number from 1, not \"%1\".")
                          .arg(parser.value(company)));
    // The count stays a 64-bit number, as the field is declared, so no cast is needed.
    if (const auto n = wholeNumber(parser.value(scale), 1, 100000000))
        o.scale = *n;
    else
        return refuse(QStringLiteral("--scale must be a number of labels from 1 to 100000000, not \"%1\".")
                          .arg(parser.value(scale)));
    // The outcome still has its initial value, Run, as each other path has returned before this.
    return result;
}

} // namespace host
