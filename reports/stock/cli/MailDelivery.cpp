/*
 * Writes the report straight out when there are no recipients; otherwise loads the mail settings
 * and passes them on with the subject and output name.
 */
#include "reports/stock/cli/MailDelivery.h"

#include "platform/mail/MailError.h"
#include "platform/mail/Settings.h"
#include "reports/stock/cli/Options.h"
#include "reports/stock/output/MailReport.h"
#include "reports/stock/output/Output.h"

namespace stock::cli {

bool deliverReport(const output::Format& format, output::Job& job, const Options& o)
{
    if (o.mailTo.isEmpty())
        return output::writeReport(format, job, o.output);
    try {
        const mail::Settings settings = mail::loadSettings();
        const QString subject = o.subject.isEmpty() ? output::mailSubject(breakCaption(o.filters.cmbQuebra)) : o.subject;
        return output::mailReport(format, job, settings, {o.mailTo, subject}, o.output);
    } catch (const mail::Error& e) {
        // Failures in loading settings and in mailing reach the caller as one type; exceptions
        // other than mail::Error pass through.
        throw mail::SendError(QStringLiteral("est03-report: the report was not sent: %1").arg(e.text()));
    }
}

} // namespace stock::cli
