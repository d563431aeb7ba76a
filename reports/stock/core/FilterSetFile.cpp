#include "reports/stock/core/FilterSetFile.h"

#include "platform/io/OutputTarget.h"
#include "platform/io/UserFiles.h"
#include "reports/stock/core/FilterSetJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <sys/stat.h>

namespace stock {

namespace {

constexpr auto kFormat = "est03-filter-sets";
constexpr int kVersion = 1;
// Far beyond any user's sets; a larger file is not one of ours.
constexpr qint64 kMaxBytes = 8 << 20;

QString& chosenFile()
{
    static QString file;
    return file;
}

[[noreturn]] void damaged(const QString& path, const QString& why)
{
    throw FilterSetError(QString::fromUtf8("O arquivo de filtros salvos \"%1\" não pôde ser lido: %2").arg(path, why));
}

// Sets a path's permission bits and reads them back.
bool hasMode(const QString& path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    return ::chmod(name.constData(), mode) == 0 && ::stat(name.constData(), &st) == 0 && (st.st_mode & 07777) == mode
           && st.st_uid == ::geteuid();
}

} // namespace

FilterSetFile::FilterSetFile() : path_(chosenFile().isEmpty() ? defaultPath() : chosenFile()) {}

void FilterSetFile::setFile(const QString& path) { chosenFile() = path; }

QString FilterSetFile::defaultPath()
{
    return io::userSettingsFile(QStringLiteral("filter-sets.json"));
}

QJsonObject FilterSetFile::read() const
{
    QFile file(path_);
    if (!file.exists())
        return {{QStringLiteral("format"), QLatin1String(kFormat)}, {QStringLiteral("version"), kVersion}};
    if (!file.open(QIODevice::ReadOnly))
        damaged(path_, file.errorString());
    if (file.size() > kMaxBytes)
        damaged(path_, QString::fromUtf8("o arquivo é grande demais para ser de filtros salvos."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        damaged(path_, QString::fromUtf8("o arquivo está danificado (%1, no caractere %2).")
                           .arg(error.errorString())
                           .arg(error.offset));
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat))
        damaged(path_, QString::fromUtf8("o arquivo não é de filtros salvos."));
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        damaged(path_, QString::fromUtf8("o arquivo é de outra versão do módulo."));
    const QJsonValue sets = root.value(QStringLiteral("sets"));
    if (!sets.isUndefined() && !sets.isObject())
        damaged(path_, QString::fromUtf8("a lista de filtros está danificada."));
    for (const QJsonValue& set : sets.toObject())
        if (!set.isObject())
            damaged(path_, QString::fromUtf8("um dos filtros está danificado."));
    const QJsonValue last = root.value(QStringLiteral("last"));
    if (!last.isUndefined() && !last.isObject())
        damaged(path_, QString::fromUtf8("os filtros da última execução estão danificados."));
    return root;
}

void FilterSetFile::write(const QJsonObject& document) const
{
    const QString folder = QFileInfo(path_).absolutePath();
    const auto refuse = [this](const QString& why) {
        throw FilterSetError(
            QString::fromUtf8("Não foi possível gravar os filtros salvos em \"%1\": %2").arg(path_, why));
    };
    if (!QDir().mkpath(folder))
        refuse(QString::fromUtf8("a pasta não pôde ser criada."));
    if (!hasMode(folder, 0700))
        refuse(QString::fromUtf8("a pasta não pôde ficar somente do usuário."));
    try {
        io::OutputTarget target(path_);
        target.device().write(QJsonDocument(document).toJson(QJsonDocument::Indented));
        target.commit();
    } catch (const io::OutputError& e) {
        refuse(QString::fromUtf8(e.what()));
    }
    if (!hasMode(path_, 0600))
        refuse(QString::fromUtf8("o arquivo não pôde ficar somente do usuário."));
}

} // namespace stock
