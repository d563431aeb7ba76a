#include "module/data/RolePassword.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/WipeText.h"
#include "platform/io/UserFiles.h"

#include <QFile>
#include <QScopeGuard>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace module {

namespace {

constexpr const char* kVariable = "EST03_ROLE_PASSWORD";
constexpr qsizetype kMaxConfigBytes = 64 * 1024;

void wipeBytes(QByteArray& bytes)
{
    if (!bytes.isDetached()) {
        bytes.clear();
        return;
    }
    volatile char* p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

// Read with plain system calls into one buffer of our own, so that no
// stream keeps a copy of the file's text in memory we cannot wipe.
std::optional<QString> fromConfigFile()
{
    const QByteArray path = QFile::encodeName(io::userSettingsFile(QStringLiteral("est03.conf")));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray text(kMaxConfigBytes, '\0');
    qsizetype used = 0;
    while (used < text.size()) {
        const ssize_t n = ::read(fd, text.data() + used, std::size_t(text.size() - used));
        if (n <= 0)
            break;
        used += n;
    }
    ::close(fd);
    std::optional<QString> out;
    static constexpr char kKey[] = "role_password=";
    qsizetype start = 0;
    while (start < used && !out) {
        qsizetype end = start;
        while (end < used && text[end] != '\n')
            ++end;
        qsizetype b = start, e = end;
        while (b < e && (text[b] == ' ' || text[b] == '\t'))
            ++b;
        while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r'))
            --e;
        const qsizetype keyLength = qsizetype(sizeof kKey) - 1;
        if (e - b >= keyLength && std::memcmp(text.constData() + b, kKey, std::size_t(keyLength)) == 0)
            out = QString::fromUtf8(text.constData() + b + keyLength, e - b - keyLength);
        start = end + 1;
    }
    wipeBytes(text);
    return out;
}

} // namespace

std::optional<QString> rolePassword()
{
    const QByteArray fromEnv = qgetenv(kVariable);
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    return fromConfigFile();
}

void wipeSecret(QString& secret)
{
    db::wipeText(secret);
}

SecretScope::SecretScope() : previous_(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0))
{
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

SecretScope::~SecretScope()
{
    if (previous_ > 0 && !qEnvironmentVariableIsSet(kVariable))
        prctl(PR_SET_DUMPABLE, previous_, 0, 0, 0);
}

void takeModuleRole(db::Database& database, bool passwordRequired)
{
    const SecretScope secretScope;
    auto password = rolePassword();
    if (!password) {
        if (passwordRequired)
            throw db::DbError(0, QStringLiteral("The role password of the installation is not set "
                                                "(EST03_ROLE_PASSWORD or ~/.config/est03/est03.conf)"));
        db::Query q(&database);
        q.setText(QStringLiteral("SET ROLE VORNA_USER"));
        q.exec();
        return;
    }
    QString statement;
    const auto wipe = qScopeGuard([&] {
        wipeSecret(*password);
        wipeSecret(statement);
    });
    // Quoted, so that any letters, digits and signs pass as they are.
    if (password->contains(u'"'))
        throw db::DbError(0, QStringLiteral("The role password of the installation may not hold a double quote"));
    statement = QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY \"") + *password + u'"';
    db::Query q(&database);
    q.setSecretText(true);
    q.setText(statement);
    q.exec();
} // the query wipes its copies, then the guard wipes ours

} // namespace module
