// The first generation of the single-choice lookup. The caller writes the
// query's text itself, with a text parameter WordSearch that receives the
// typed text as a pattern, and sets ResultField and WordSearch before Open.
// A title click toggles ascending and descending order on that column, and
// every column of the chosen row can be read back after Open.
#pragma once

#include "lookup/LookupWidgets.h"
#include "lookup/QueryModel.h"

#include "platform/db/Query.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

namespace lookup {

inline constexpr const char* kSortFailed = "Erro no filtro!";

class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    db::Query Query{QStringLiteral("Data_Base")};
    QueryModel DataSource1{Query};
    int ResultField = 1;     // from 1
    bool WordSearch = true;  // show the search panel

    ToolStrip* Panel_ToolBar;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QWidget* Panel1;
    QLineEdit* Word_Search;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QToolButton* B_Pesquisa;
    QTableView* DBGrid1;
    WindowMenu menu;

    // The value of column ResultField of the chosen row, or null when the
    // user cancelled. The query is closed when Open returns.
    db::Value Open();
    // Column (from 1) of the row chosen by the last Open; null without one.
    db::Value GetResults(int column) const;

    void B_OKClick() { done(Accepted); }
    void B_CancelaClick() { done(Rejected); }
    void B_PesquisaClick();
    void DBGrid1TitleClick(const QString& fieldName);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openQuery();
    QString pattern() const;

    QList<db::Value> results_;
};

// The statement text with its outermost ORDER BY replaced: ascending on
// column, or descending when ascending on it is already there.
QString toggledSorting(const QString& text, const QString& column);

} // namespace lookup
