/*
 * Holds the library's Oracle connection and prepares the database session behind it. The
 * constructor sets the connection parameters, the statement translator and the after-connect hook,
 * then loads the controls' translated texts. On connecting, the hook takes the module's role, sets
 * the NLS parameters and selects the company, in that order. The company can be changed later
 * through the same PL/SQL block, and connection parameters stored in a session table can be read
 * out as text lines.
 */
#include "module/DataModuleLibrary.h"
#include "module/data/RolePassword.h"

#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace module {

namespace {
constexpr const char* kSetEmpresa = "BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;";
}

TDataModule_Library::TDataModule_Library(const QString& hostProgramDir, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setParams(designTimeParams());
    // Every statement of the module is Oracle text.
    Database1.setTranslator(std::make_shared<sql::OracleTranslator>());
    // The hook captures this, and the destructor closes the database while the module still
    // exists.
    Database1.afterConnect = [this](db::Database& d) { Database1AfterConnect(d); };
    DataModuleCreate(hostProgramDir);
}

TDataModule_Library::~TDataModule_Library() { Database1.close(); }

QStringList TDataModule_Library::designTimeParams()
{
    return {"NET PROTOCOL=TNS",      "OPEN MODE=READ/WRITE",
            "SCHEMA CACHE SIZE=8",   "LANGDRIVER=BLLT1PT0",
            "SQLQRYMODE=SERVER",     "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
            "SCHEMA CACHE TIME=-1",  "MAX ROWS=-1",
            "BATCH COUNT=200",       "ENABLE SCHEMA CACHE=FALSE",
            "SCHEMA CACHE DIR=",     "ENABLE BCD=FALSE",
            "ENABLE INTEGERS=FALSE", "LIST SYNONYMS=NONE",
            "ROWSET SIZE=20",        "BLOBS TO CACHE=6144",
            "BLOB SIZE=8192",        "DEFAULT COMPANY=1"};
}

void TDataModule_Library::DataModuleCreate(const QString& hostProgramDir)
{
    const QString path = QDir(hostProgramDir).filePath(QStringLiteral("traducaodevexpress.ini"));
    // A missing or unreadable file is not an error; load is tried only when the file exists.
    if (!QFileInfo::exists(path) || !cxLocalizer.load(path))
        return; // the controls keep their built-in texts
    cxLocalizer.selectLanguage(1);
    cxLocalizer.setActive(true);
}

QString TDataModule_Library::CarregaParametrosSessao()
{
    db::Query q(&Database1);
    q.setText(QStringLiteral("select * from vorna.vorna_session where name like '*BDE*%' order by n_value"));
    q.open();
    QString lines;
    for (; !q.eof(); q.next()) {
        QString name = q.fieldByName("name").asString();
        // A row named *BDE*ROWSET SIZE with the value 20 becomes the line ROWSET SIZE=20. Without
        // matching rows the result is empty.
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines += name + u'=' + q.fieldByName("c_value").asString() + QStringLiteral("\r\n");
    }
    // Read once and gone, except on a standby, which takes no delete: there
    // the primary's rows stay until a session there reads them.
    if (!Database1.isStandby()) {
        // The pattern is the same as in the select, so other rows of the table are left alone.
        q.setText(QStringLiteral("delete vorna.vorna_session where name like '*BDE*%'"));
        q.exec();
    }
    return lines;
}

void TDataModule_Library::Database1AfterConnect(db::Database& database)
{
    takeModuleRole(database, true);
    {
        db::Query q(&database);
        q.setText(QStringLiteral("BEGIN VORNA.SET_NLS_PARAMETERS; END;"));
        q.exec();
    }
    db::Query q(&database);
    q.setText(QString::fromLatin1(kSetEmpresa));
    bool ok = false;
    // The number is read by the current format settings' locale. A parameter that is missing,
    // empty or not a number leaves ok false, and company 1 is used.
    const double empresa = db::FormatSettings::current().locale.toDouble(
        database.param(QStringLiteral("DEFAULT COMPANY")).value_or(QString()).trimmed(), &ok);
    q.setFloat("empresa", ok ? empresa : 1.0);
    q.exec();
}

// Changes the company for the current session only: the DEFAULT COMPANY parameter is not updated,
// so a new connection starts from that parameter again.
void TDataModule_Library::SetEmpresa(double empresa)
{
    db::Query q(&Database1);
    q.setText(QString::fromLatin1(kSetEmpresa));
    q.setFloat("empresa", empresa);
    q.exec();
}

} // namespace module
