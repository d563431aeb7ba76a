// "create": a new database file with schema, settings and data. The role
// password is never taken from the command line, where other users of the
// machine could read it; it never reaches the output either.
#include "hostdb/cli/Commands.h"

#include "hostdb/HostDatabase.h"

#include "platform/db/DbError.h"

#include "platform/db/PgBackend.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Parses the arguments of the create command, finds the role password, and builds either a local
// database file or, where PostgreSQL support is built in, a database on a server. Everything is
// checked before anything is created: options first, then the target, then the password. The exit
// code is 2 for wrong usage or a missing password and 1 for a password file that cannot be read or
// a local database that cannot be created. A server target takes its code from runServerCreate.
bool readPasswordFile(const QString& path, QString& password, QTextStream& err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << "est03-hostdb: cannot read the role-password file " << path << "\n";
        return false;
    }
    // Only the first line counts, and trimming drops its line break along with outer blanks, so a
    // password cannot begin or end with a blank. An empty file still returns true and is refused
    // by the caller.
    password = QString::fromUtf8(file.readLine()).trimmed();
    return true;
}

} // namespace

bool isServerTarget(const QString& target) { return db::isServerConnectionString(target); }

int runCreate(const QStringList& args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    hostdb::CreateOptions options;
    QString path, passwordFile, loginRole = QStringLiteral("est03");
    for (int i = 0; i < args.size(); ++i) {
        // A reference to the option itself, so messages still name it after value() has moved i
        // on.
        const QString& a = args[i];
        // Consumes the next argument whatever it looks like: "--user --seed" makes "--seed" the
        // user. With nothing left it returns an empty string, which each option rejects, so the
        // command ends with 2.
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                err << "est03-hostdb: " << a << " needs a value\n";
                return {};
            }
            return args[++i];
        };
        bool ok = true;
        if (a == QLatin1String("--scale")) {
            options.sample.labels = value().toLongLong(&ok);
            // Zero labels are accepted, a negative count is not.
            ok = ok && options.sample.labels >= 0;
        } else if (a == QLatin1String("--seed")) {
            options.sample.seed = value().toULongLong(&ok);
        } else if (a == QLatin1String("--today")) {
            options.sample.today = QDate::fromString(value(), Qt::ISODate);
            ok = options.sample.today.isValid();
        } else if (a == QLatin1String("--fixture") || a == QLatin1String("--empty")) {
            const auto data = a == QLatin1String("--fixture") ? hostdb::CreateOptions::Data::Fixture : hostdb::CreateOptions::Data::None;
            // Repeating the same switch passes; "--fixture --empty" stops here.
            if (options.data != hostdb::CreateOptions::Data::Sample && options.data != data) {
                err << "est03-hostdb: --fixture and --empty exclude each other\n";
                return 2;
            }
            options.data = data;
        } else if (a == QLatin1String("--role-password-file")) {
            passwordFile = value();
            ok = !passwordFile.isEmpty();
        } else if (a == QLatin1String("--user")) {
            options.settings.databaseUser = value();
            ok = !options.settings.databaseUser.isEmpty();
        } else if (a == QLatin1String("--login-role")) {
            loginRole = value();
            ok = !loginRole.isEmpty();
        } else if (a == QLatin1String("--default-company")) {
            options.settings.defaultCompany = value().toInt(&ok);
        } else if (path.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            // The first argument without "--" is the target; a second one falls through to the
            // error below.
            path = a;
        } else {
            err << "est03-hostdb: unexpected argument " << a << "\n";
            return 2;
        }
        if (!ok) {
            err << "est03-hostdb: invalid value for " << a << "\n";
            return 2;
        }
    }
    if (path.isEmpty()) {
        err << "est03-hostdb: create needs a database file or connection string\n";
        return 2;
    }
    const bool server = isServerTarget(path);
#ifndef EST03_HAVE_HOSTDB_PG
    if (server) {
        err << "est03-hostdb: this build has no PostgreSQL support\n";
        return 2;
    }
#endif
    if (!passwordFile.isEmpty()) {
        // A password file takes precedence over the environment variable. If the file is empty,
        // the variable is not tried and the check below refuses.
        if (!readPasswordFile(passwordFile, options.settings.rolePassword, err))
            return 1;
    } else {
        options.settings.rolePassword = qEnvironmentVariable("EST03_ROLE_PASSWORD");
    }
    if (options.settings.rolePassword.isEmpty()) {
        err << "est03-hostdb: no role password: give --role-password-file FILE or set EST03_ROLE_PASSWORD\n";
        return 2;
    }

#ifdef EST03_HAVE_HOSTDB_PG
    // Decided only now, so that both kinds of target share the option and password checks. The
    // login role is used on this path alone.
    if (server)
        return runServerCreate(path, options, loginRole);
#endif
    QElapsedTimer timer;
    timer.start();
    try {
        hostdb::createDatabase(path, options);
    } catch (const db::DbError& e) {
        err << "est03-hostdb: " << e.message() << "\n";
        return 1;
    }
    // The label count is the one in the options, not counted in the file; the size is read from
    // the finished file.
    out << "created " << path << " (" << (options.data == hostdb::CreateOptions::Data::Sample
                                              ? QString::number(options.sample.labels) + QStringLiteral(" labels")
                                              : options.data == hostdb::CreateOptions::Data::Fixture
                                                    ? QStringLiteral("fixture")
                                                    : QStringLiteral("empty"))
        << ", " << QFileInfo(path).size() << " bytes, " << timer.elapsed() << " ms)\n";
    return 0;
}
