// Pictures of the credit note window and of a credit note's print, taken on a
// COPY of a demo database (the tool saves a credit note, posted as the
// window's save posts it):
//   versatio_document_screenshots DIR OUTPUT_FOLDER
// Run it under Xvfb (xvfb-run -a -s "-screen 0 1600x1000x24"). Writes:
//   credit-note-lines.png     a new credit note with its line and totals
//   credit-note-preview.png   the print preview of the saved credit note
//   credit-note-journal.txt   the journal rows and VAT rows it was posted with
#include "ScreenshotSupport.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/documents/TDocumentForm.h"
#include "invoicing/print/DocumentPrint.h"
#include "reports/PreviewWindow.h"
#include "ui/Look.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace versatio;
using tools::settle;

namespace {

// The books the credit note was posted with, as text.
void writeBooks(app::TData &data, int idFattura, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    // This transaction only reads the rows the save posted, and it is rolled back once both tables
    // have been written out.
    db::Transaction tr(data.database(), QStringLiteral("Screenshots"), db::Isolation::ReadCommitted);
    db::Statement doc(tr, QStringLiteral("SELECT NUMERO, DATAFAT FROM FATTURE WHERE IDFATTURA = :id"));
    doc.bind(QStringLiteral("id"), idFattura);
    doc.execute();
    // If no document has this id, the file stays empty and no path is printed; main still goes on
    // to the print preview.
    if (!doc.next())
        return;
    // The number and date are kept before the cursor is closed because they are the keys for both
    // later queries: journal rows by CODICEOPERAZIONE and DATAREGISTRAZIONE, and VAT rows by
    // NUMPROTOCOLLO and DATAREG.
    const db::Value number = doc.value(0), date = doc.value(1);
    doc.closeCursor();
    // Only journal rows of type 'V' with causal '012' are kept, ordered by RIGA, so the posting is
    // listed in line order.
    db::Statement journal(tr, QStringLiteral("SELECT NUMEROREGISTRAZIONE, RIGA, NUMEROCAUSALE, CONTO, SOTTOCONTO, DARE, "
                                             "AVERE FROM GIORNALE WHERE CODICEOPERAZIONE = :n AND DATAREGISTRAZIONE = :d "
                                             "AND TIPO = 'V' AND NUMEROCAUSALE = '012' ORDER BY RIGA"));
    journal.bind(QStringLiteral("n"), number).bind(QStringLiteral("d"), date);
    journal.execute();
    out << "Giornale\n";
    while (journal.next()) {
        QStringList cells;
        // Seven cells, one for each selected column, joined with tabs into one row per line.
        for (int i = 0; i < 7; ++i)
            cells << journal.value(i).toString();
        out << cells.join(QStringLiteral("\t")) << "\n";
    }
    // The join matches both IDMOVIVA and TIPOREGISTRO, so elements of another register that share
    // the movement id are left out; only 'NOTA CREDITO' movements are listed.
    db::Statement vat(tr, QStringLiteral("SELECT R.TIPOMOVIMENTO, R.NUMPROTOCOLLO, R.NOMINATIVO, E.CODICEIVA, "
                                         "E.NUMEROCONTO, E.NUMEROSOTTOCONTO, E.IMPONIBILE, E.IMPORTO FROM REGISTROIVA R "
                                         "JOIN ELEMENTIREGISTROIVA E ON E.IDMOVIVA = R.IDMOVIVA AND E.TIPOREGISTRO = "
                                         "R.TIPOREGISTRO WHERE R.NUMPROTOCOLLO = :n AND R.DATAREG = :d AND "
                                         "R.TIPOMOVIMENTO = 'NOTA CREDITO' ORDER BY E.RIGA"));
    vat.bind(QStringLiteral("n"), number).bind(QStringLiteral("d"), date);
    vat.execute();
    out << "Registro IVA vendite\n";
    while (vat.next()) {
        QStringList cells;
        // Eight cells, one for each selected column.
        for (int i = 0; i < 8; ++i)
            cells << vat.value(i).toString();
        out << cells.join(QStringLiteral("\t")) << "\n";
    }
    tr.rollback();
    // The path is printed only when the document was found and both sections were written.
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setPalette(ui::programPalette(QApplication::palette()));
    const QStringList args = QApplication::arguments();
    // With fewer than two arguments after the program name, usage goes to stderr and the exit code
    // is 2.
    if (args.size() < 3) {
        std::fprintf(stderr, "Uso: %s CARTELLA_DEMO CARTELLA_IMMAGINI\n", argv[0]);
        return 2;
    }
    const std::optional<db::ConnectionSettings> settings = tools::demoDatabase(args.at(1));
    if (!settings)
        return 1;
    const QDir folder(args.at(2));
    // mkpath also creates any missing parent folders, and it accepts a folder that already exists.
    QDir().mkpath(folder.path());

    app::TData data(*settings);
    data.connectDatabase();
    tools::ConsolePrompter prompter;
    // Numbers the window proposes are taken without a question, so the save runs unattended.
    prompter.acceptsProposedNumbers = true;

    // -1 means "not saved"; only the printQuestion callback below changes it.
    int saved = -1;
    {
        invoicing::DocumentServices services;
        // Instead of asking whether to print, the callback stores the saved document's id, which
        // is the only sign here that the save succeeded.
        services.printQuestion = [&saved](int idFattura, QWidget *) { saved = idFattura; };
        // The window deletes itself when the save closes it.
        auto *form = new invoicing::TNotaAccreditoForm(data, prompter, services, QStringLiteral("N"), -1);
        form->resize(1400, 860);
        form->show();
        invoicing::DocumentController &c = form->controller();
        // The customer of the latest invoice, as a credit note usually follows one.
        {
            // If there is no invoice of type 'I', scalar() gives null and no customer is chosen.
            db::Transaction tr(data.database(), QStringLiteral("Screenshots"), db::Isolation::ReadCommitted);
            db::Statement last(tr, QStringLiteral("SELECT FIRST 1 IDCLIENTE FROM FATTURE WHERE TIPO = 'I' ORDER BY "
                                                  "IDFATTURA DESC"));
            const db::Value customer = last.scalar();
            tr.rollback();
            if (!customer.isNull())
                c.chooseCustomer(customer.toInt());
        }
        invoicing::LineValues line;
        line.nomeP = QStringLiteral("Storno parziale della fattura: sconto concordato sulla traduzione del manuale tecnico");
        line.qti = Money(1);
        line.prezzo = Money::parse("180,00");
        line.numeroConto = QStringLiteral("23");
        line.numeroSottoconto = QStringLiteral("01");
        c.addLine(line);
        // The Lines page is brought to the front before the picture, so the new line and its
        // totals are visible.
        form->showPage(invoicing::DocumentPage::Lines);
        tools::savePicture(*form, folder.filePath(QStringLiteral("credit-note-lines.png")));
        // The picture shows the note before it is saved; the save closes and deletes the window,
        // so form is not touched after this.
        c.save();
        // settle() runs the pending events, among them the window's deletion, before the block
        // ends.
        settle();
    }
    // If saved is still -1, the callback never ran, so there is no document to write up or
    // preview.
    if (saved < 0) {
        std::fprintf(stderr, "nota di accredito non salvata\n");
        return 1;
    }
    writeBooks(data, saved, folder.filePath(QStringLiteral("credit-note-journal.txt")));
    db::Transaction tr(data.database(), QStringLiteral("StampaDocumentoTR"), db::Isolation::ReadCommitted);
    // The print data is read in its own transaction, which is rolled back right after because it
    // only reads.
    const std::optional<invoicing::DocumentPrintData> d = invoicing::readDocumentPrintData(tr, saved);
    tr.rollback();
    if (!d)
        return 1;
    reports::PreviewWindow preview(invoicing::documentReport(*d));
    preview.resize(1100, 1000);
    preview.show();
    tools::savePicture(preview, folder.filePath(QStringLiteral("credit-note-preview.png")));
    return 0;
}
