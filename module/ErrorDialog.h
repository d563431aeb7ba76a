// The error dialog: every exception that escapes an event of a module window
// ends here. The server turns the raw message into the user's wording; the
// raw message is kept for support to copy. Messages of the on-line
// accounting open the inconsistency listing instead.
#pragma once

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QLabel;

namespace module {

// The accounting-inconsistency listing, as the error dialog needs it: the
// window lives in a higher layer and is handed in through a factory.
class InconsistencyListing {
public:
    virtual ~InconsistencyListing() = default;
    // Closes and reopens the listing's query; true when it holds rows.
    virtual bool reopen() = 0;
    virtual QWidget& window() = 0;
};
using InconsistencyListingFactory = std::function<std::unique_ptr<InconsistencyListing>()>;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void setListingFactory(InconsistencyListingFactory factory) { listingFactory_ = std::move(factory); }

    // The exception handler of the application object.
    void Translate(const std::exception& E);
    void Translate(const QString& message);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QString sMensagemTecnica;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

private:
    void accountingPath();
    QString userWording(const QString& raw);

    InconsistencyListingFactory listingFactory_;
};

} // namespace module
