/*
 * Offers a saved document as a preview, a printout or a mailed PDF. Every entry point reads the
 * document through readDocument and then builds the report with documentReport. PrintDocument
 * picks the output from its mode text. MailDocument also looks up the customer's address and
 * writes the PDF before calling the hand-off. TStampaForm and askToPrintSavedDocument turn a
 * two-button question into one of the print modes.
 */
#include "invoicing/print/DocumentPrinting.h"

#include "app/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/print/DocumentPrint.h"
#include "reports/Output.h"
#include "reports/PreviewWindow.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace versatio::invoicing {

namespace {

const QString kMissingValue = QStringLiteral("Manca un valore");

// The transaction only reads, so it is rolled back once the data has been copied out. The error
// message is shown here, which lets callers simply return false.
std::optional<DocumentPrintData> readDocument(app::TData &data, ui::Prompter &prompter, int idFattura)
{
    db::Transaction tr(data.database(), QStringLiteral("StampaDocumentoTR"), db::Isolation::ReadCommitted);
    std::optional<DocumentPrintData> d = readDocumentPrintData(tr, idFattura);
    tr.rollback();
    if (!d)
        prompter.error(QStringLiteral("Errore nella ricera della fattura!"), kMissingValue);
    return d;
}

} // namespace

bool PrintDocument(app::TData &data, ui::Prompter &prompter, QWidget *parent, const QString &mode, int idFattura)
{
    const std::optional<DocumentPrintData> d = readDocument(data, prompter, idFattura);
    if (!d)
        return false;
    const reports::Document doc = documentReport(*d);
    // Mode "A" returns true when the preview closes, whether or not anything was printed from it.
    if (mode == QLatin1String("A")) {
        reports::PreviewWindow preview(doc, parent);
        preview.exec();
        return true;
    }
    // Two copies go out without a dialog. An empty error text from printSilently is replaced by a
    // generic no-printer message.
    if (mode == QLatin1String("SI")) {
        QString error;
        if (!reports::printSilently(doc, 2, &error)) {
            prompter.error(error.isEmpty() ? QStringLiteral("Nessuna stampante disponibile.") : error,
                           QStringLiteral("Stampa"));
            return false;
        }
        return true;
    }
    // Any other mode, "S" included, ends up here. The printer is set up from doc.setup before the
    // dialog opens. Cancelling returns false with no message.
    QPrinter printer(QPrinter::HighResolution);
    reports::preparePrinter(printer, doc.setup);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!reports::printDocument(doc, printer)) {
        prompter.error(QStringLiteral("Impossibile stampare sulla stampante scelta."), QStringLiteral("Stampa"));
        return false;
    }
    return true;
}

QString documentMailBody(const QString &companyName)
{
    // The company name is the body's last line. An empty name leaves the body ending in a newline.
    return QStringLiteral("Spett.le Ufficio Amministrazione,\n") + QStringLiteral("\n")
           + QStringLiteral("Si inviano in allegato i documenti in oggetto. Ricordiamo che il destinatario e' tenuto a "
                            "stampare e conservare il documento allegato, ai sensi del DPR 633/72 e successive "
                            "modifiche, come da risoluzione Ministero delle Finanze,  prot. n. 450217 del 30 luglio "
                            "1990.\n")
           + QStringLiteral("\n") + QStringLiteral("Distinti saluti\n") + QStringLiteral("\n")
           + QStringLiteral("Ufficio Amministrazione\n") + companyName;
}

bool MailDocument(app::TData &data, ui::Prompter &prompter, int idFattura, const DocumentMailHandOff &handOff)
{
    const std::optional<DocumentPrintData> d = readDocument(data, prompter, idFattura);
    if (!d)
        return false;
    QString recipient;
    {
        // This is a second transaction, rolled back like the first. IDCLIENTE is header text, so
        // an empty or non-numeric value is bound as 0.
        db::Transaction tr(data.database(), QStringLiteral("MailDocumentoTR"), db::Isolation::ReadCommitted);
        db::Statement customer(tr, QStringLiteral("SELECT EMAIL FROM CLIENTI WHERE IDCLIENTE = :ID"));
        customer.bind(QStringLiteral("ID"), static_cast<std::int64_t>(d->header.value(QStringLiteral("IDCLIENTE")).toLongLong()));
        customer.execute();
        const bool found = customer.next();
        // A customer without EMAIL gives an empty recipient, which still goes to the hand-off.
        // Only a missing customer row stops here.
        if (found)
            recipient = customer.value(0).toString().trimmed();
        customer.closeCursor();
        tr.rollback();
        if (!found) {
            prompter.error(QStringLiteral("Errore nella ricera del cliente!"), kMissingValue);
            return false;
        }
    }
    const QString path = QDir(data.startFolder()).filePath(documentFileName(*d));
    QString error;
    // The report is built again for the PDF. Once the file is written, the function returns
    // whatever the hand-off returns.
    if (!reports::writePdf(documentReport(*d), path, &error)) {
        prompter.error(QStringLiteral("Impossibile creare il file %1\n%2").arg(QDir::toNativeSeparators(path), error),
                       QStringLiteral("Errore"));
        return false;
    }
    return handOff(recipient, path, QStringLiteral("Fattura"), documentMailBody(d->company.value(QStringLiteral("RAGIONE"))));
}

TStampaForm::TStampaForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TStampaForm"));
    setWindowTitle(QStringLiteral("Stampare?"));
    Titolo = new QLabel(this);
    Titolo->setObjectName(QStringLiteral("Titolo"));
    Titolo->setAlignment(Qt::AlignCenter);
    QFont f = Titolo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    Titolo->setFont(f);
    auto *preview = new QPushButton(QStringLiteral("Anteprima"), this);
    preview->setObjectName(QStringLiteral("Anteprima"));
    auto *print = new QPushButton(QStringLiteral("Stampa"), this);
    print->setObjectName(QStringLiteral("Stampa"));
    // The buttons end exec() with Preview or Print. Closing the dialog any other way gives
    // QDialog::Rejected, which equals None.
    connect(preview, &QPushButton::clicked, this, [this] { done(Preview); });
    connect(print, &QPushButton::clicked, this, [this] { done(Print); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(preview);
    buttons->addWidget(print);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Titolo);
    layout->addLayout(buttons);
    setMinimumWidth(300);
}

void askToPrintSavedDocument(app::TData &data, ui::Prompter &prompter, QWidget *parent, int idFattura)
{
    TStampaForm question(parent);
    question.Titolo->setText(QStringLiteral("Fattura Salvata!"));
    // PrintDocument's result is dropped because its errors are already shown. None starts nothing.
    const int choice = question.exec();
    if (choice == TStampaForm::Preview)
        PrintDocument(data, prompter, parent, QStringLiteral("A"), idFattura);
    else if (choice == TStampaForm::Print)
        PrintDocument(data, prompter, parent, QStringLiteral("SI"), idFattura);
}

} // namespace versatio::invoicing
