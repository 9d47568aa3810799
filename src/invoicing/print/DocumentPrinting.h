#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::invoicing {

// How a document is printed: "A" preview (from which it can be printed or
// saved), "S" with the printer dialog, "SI" two copies on the default printer
// without a dialog. False when the document does not exist (after "Errore
// nella ricera della fattura!") or nothing was printed.
bool PrintDocument(app::TData &data, ui::Prompter &prompter, QWidget *parent, const QString &mode, int idFattura);

// The mail program's hand-off: recipient (may be empty), attachment, subject, body.
using DocumentMailHandOff =
    std::function<bool(const QString &recipient, const QString &attachment, const QString &subject, const QString &body)>;

// The body of the mail that carries a document, signed by the agency.
QString documentMailBody(const QString &companyName);

// The document as a PDF in the start folder, handed to the mail program with
// the customer's address (when it has one), subject "Fattura" and the body.
// False (after the message) when the document or its customer is missing or
// the file cannot be written.
bool MailDocument(app::TData &data, ui::Prompter &prompter, int idFattura, const DocumentMailHandOff &handOff);

// "Stampare?": asked after a document is saved.
class TStampaForm : public QDialog {
    Q_OBJECT
public:
    enum Choice { None = 0, Preview = 1, Print = 2 };
    explicit TStampaForm(QWidget *parent = nullptr);
    QLabel *Titolo;
};

// The print question after a save ("Fattura Salvata!"): "Anteprima" shows the
// preview, "Stampa" prints two copies without a dialog.
void askToPrintSavedDocument(app::TData &data, ui::Prompter &prompter, QWidget *parent, int idFattura);

} // namespace versatio::invoicing
