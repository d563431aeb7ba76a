// A prepared stock report sent by mail: written in a format through the one
// output path (to a private temporary file unless a path is given), attached,
// with the filter summary the page header prints as the message's body.
// The window's "&Envia" and est03-report --mail-to both send through here.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mail {
struct Settings;
}

namespace stock {

class StockRun;

namespace output {

struct Format;
struct Job;

struct MailRequest {
    QStringList recipients; // plain addresses (mail::parseRecipients)
    QString subject;
};

// "EST03 - Estoque Físico de Produto Acabado - " and the break's caption.
QString mailSubject(const QString& breakCaption);

// The page header's filter summary as text, a line per printed row.
QString filterSummary(StockRun& run, const QDateTime& printTime);

// The attachment's type for a format's files.
QByteArray mimeTypeOf(const Format& format);

// Writes the report in format to path (empty: a private temporary file,
// removed when this returns) and sends it. False when the writing was
// cancelled: nothing is sent. Throws mail::Error when the message was not
// sent (the file at path stays written), std::exception when the report
// could not be written.
bool mailReport(const Format& format, Job& job, const mail::Settings& settings, const MailRequest& request,
                const QString& path = {});

} // namespace output
} // namespace stock
