// The shared data module: the database object every query of the module runs
// on ("Data_Base"), the language dispatcher, and the localizer of the grid
// and editor controls; how the host's session parameters are read and
// consumed, and the set-up of a connection of the module's own.
#pragma once

#include "platform/db/Database.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Localizer.h"

#include <QObject>
#include <QString>

namespace module {

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // hostProgramDir: where the optional "traducaodevexpress.ini" lives.
    explicit TDataModule_Library(const QString& hostProgramDir, QObject* parent = nullptr);
    ~TDataModule_Library() override;

    ui::LanguageDispatcher siLangDispatcher_Main;
    db::Database Database1{QStringLiteral("Data_Base")};
    ui::Localizer cxLocalizer;

    static QStringList designTimeParams();

    // Reads the "*BDE*" session rows in order as "NAME=VALUE" lines (each
    // followed by CR LF) and deletes them.
    QString CarregaParametrosSessao();
    void SetEmpresa(double empresa);

private:
    void DataModuleCreate(const QString& hostProgramDir);
    void Database1AfterConnect(db::Database& database);
};

} // namespace module
