// The search window shared by the single-choice lookups of the newer
// generations and the multiple-selection lookup: a caller's statement
// wrapped between the WHERE and ORDER BY markers, a search panel that puts
// one condition line after the WHERE marker, re-sorting by a column title,
// and the keys of the family (Enter, Esc, F3). Each generation says how it
// differs through a Generation record.
#pragma once

#include "lookup/LookupWidgets.h"
#include "lookup/QueryModel.h"

#include "platform/db/Query.h"

#include <QDialog>

class QTableView;
class QToolButton;

namespace lookup {

enum pgStyle { pgSingle, pgWordSearch };

class PesquisaDialog : public QDialog {
    Q_OBJECT
public:
    // How a generation of the window differs from the newest one.
    struct Generation {
        QStringList comparisons;
        bool oneRowCloses = true; // a search finding one row closes with it
        bool hideRowId = true;    // ROWID neither offered nor shown
        bool searchInToolbar = true;
        bool titleSorts = true;   // a title click re-sorts the query
    };

    ~PesquisaDialog() override;

    db::Query Query{QStringLiteral("Data_Base")};
    QueryModel DataSource1{Query};

    ToolStrip* Panel_ToolBar;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Tabela;
    // "&Localizar" in the toolbar, or "&Pesquisar" in the search panel.
    QToolButton* searchButton;
    SearchPanel* Panel1;
    QTableView* DBGrid1;
    WindowMenu menu;
    QMenu* PopupMenu2;

    // The comparison part of a search condition (the value is bound).
    static Comparison Predicado(const QString& operador, const QString& valor)
    {
        return lookup::Predicado(operador, valor);
    }

    // Handlers, each run through the application's dispatcher when an
    // event triggers it.
    void B_OKClick() { done(Accepted); }
    void B_CancelaClick() { done(Rejected); }
    virtual void B_LocalizaClick();
    void Word_SearchChange();
    void DBGrid1TitleClick(const QString& fieldName);
    virtual void DBGrid1DblClick() { B_OKClick(); }

protected:
    PesquisaDialog(const char* name, QSize clientSize, Generation generation, QWidget* parent);

    // Builds and opens the query and sets up the search panel.
    void prepare(const QString& sql, int defaultField, int defaultOperator, bool wordSearch,
                 const QString& orderField);
    // Shows the dialog modally through the prompt seam; true on OK.
    bool runModal();
    // The grid's current row, with the query moved to it; -1 without rows.
    int syncCurrentRow();
    bool closedBySearch() const { return closedBySearch_; }
    void openQuery();
    // After a search has opened the query: no row leaves the grid empty;
    // one row closes the dialog with it (unless suppressed); several make
    // the first row current and end the handler silently.
    void finishSearch();
    void setSearchMayClose(bool on) { searchMayClose_ = on; }
    void setTag(int tag) { tag_ = tag; }
    void makeCurrent(int row);
    virtual void FormShow();
    virtual void QueryAfterOpen();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Generation generation_;

private:

    int tag_ = 0;
    bool closedBySearch_ = false;
    bool searchMayClose_ = true;
};

// Closes a query when a dialog's Open leaves, on every path.
struct CloseOnExit {
    db::Query& query;
    ~CloseOnExit() { query.close(); }
};

} // namespace lookup
