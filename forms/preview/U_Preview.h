// TF_Preview: the report preview window. A page viewer under a tool bar with
// print and close, page navigation around a page-number box (TNumEdit) that
// also carries the window's navigation keys, a zoom list and a status line.
#pragma once

#include "forms/preview/NumEdit.h"
#include "forms/preview/PageViewer.h"
#include "forms/preview/PreviewPrompts.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace ui {
class LanguageDispatcher;
}

namespace forms {

class PreviewNavigation;

class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr, PreviewPrompts prompts = PreviewPrompts::standard());
    ~TF_Preview() override;

    // Attaches the report (its device is the screen) and shows the window
    // modally; returns when the window closes.
    int Execute(report::Report* Report);
    // Attaches without showing, for callers that show the window themselves.
    void attach(report::Report* Report);

    bool Executed = false;

    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QAction* ToolButton7;
    QFrame* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QFrame* Panel3;
    QComboBox* AdrockComboBox1;
    PageViewer* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;
    // Outline, thumbnails and text search around the page view.
    PreviewNavigation* Navigation;
    // The navigation's texts follow the module's language.
    void bindLanguage(ui::LanguageDispatcher* dispatcher);

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    bool NumEdit1KeyDown(QKeyEvent* key); // true: the key was acted on
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click() { ppViewer1->firstPage(); }
    void SpeedButton4Click() { ppViewer1->priorPage(); }
    void SpeedButton5Click() { ppViewer1->nextPage(); }
    void SpeedButton6Click() { ppViewer1->lastPage(); }
    void B_ImprimeClick();
    void B_SairClick() { close(); }
    void Imprime1Click();
    void Sair1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void AdrockComboBox1Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QToolButton* arrowButton(const QString& name, Qt::ArrowType arrow, const QString& hint, void (TF_Preview::*handler)());
    // Runs a handler; a failure goes to the error prompt, never into Qt's event loop.
    template <class F>
    void guarded(F&& f);

    PreviewPrompts prompts_;
};

} // namespace forms
