/*
 * Drives the VAT prints and the periodic VAT communication from the window's typed text. It checks
 * the period, asks for receipts, reads the data in a read-committed transaction that is always
 * rolled back, and then previews the report or writes the XML. Two free functions check the fields
 * of the receipts dialog and report the first wrong field as a ReceiptsProblem. The receipts last
 * accepted stay in m_receipts and are offered again at the next settlement or communication.
 */
#include "accounting/books/VatPrintController.h"

#include "accounting/books/BooksWork.h"
#include "accounting/books/PrintOutput.h"
#include "accounting/books/VatCommunication.h"
#include "reports/XmlSchema.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QSaveFile>

namespace versatio::accounting {

namespace {

std::optional<Money> number(const QString &text)
{
    // Trims before parsing; any text that Money::tryParse rejects gives nothing.
    return Money::tryParse(text.trimmed().toStdString());
}

} // namespace

// Computes the receipts VAT when the rate field is left: an empty rate returns nothing and sets no
// problem, an empty taxable counts as zero, and the taxable is checked before the rate so the
// problem names the first bad field.
std::optional<Money> receiptsVatOnLeave(const ReceiptsFields &f, std::optional<ReceiptsProblem> &problem)
{
    // Cleared first, so the caller never sees a problem left over from an earlier call.
    problem.reset();
    if (f.aliquota.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Money> taxable = f.imponibile.trimmed().isEmpty() ? std::optional<Money>(Money())
                                                                          : number(f.imponibile);
    if (!taxable) {
        problem = ReceiptsProblem{QStringLiteral("Imponibile errato!"), QStringLiteral("Imponibile")};
        return std::nullopt;
    }
    const std::optional<Money> rate = number(f.aliquota);
    if (!rate) {
        problem = ReceiptsProblem{QStringLiteral("Aliquota IVA errata!"), QStringLiteral("Aliquota")};
        return std::nullopt;
    }
    return receiptsVat(*taxable, *rate);
}

std::optional<Receipts> receiptsOnOk(const ReceiptsFields &f, std::optional<ReceiptsProblem> &problem)
{
    problem.reset();
    const bool hasValue = !f.valore.trimmed().isEmpty();
    // A previous-period value needs a side, debit or credit, to be chosen.
    if (f.side == VatSide::None && hasValue) {
        problem = ReceiptsProblem{QStringLiteral("Errore nell'inserimento dell'IVA del periodo precedente!"),
                                  QStringLiteral("Valore")};
        return std::nullopt;
    }
    const std::optional<Money> iva = f.iva.trimmed().isEmpty() ? std::optional<Money>() : number(f.iva);
    if (!f.iva.trimmed().isEmpty() && !iva) {
        problem = ReceiptsProblem{QStringLiteral("Importo IVA errato!"), QStringLiteral("IVA")};
        return std::nullopt;
    }
    // An empty previous value counts as zero.
    const std::optional<Money> previous = hasValue ? number(f.valore) : std::optional<Money>(Money());
    if (!previous) {
        problem = ReceiptsProblem{QStringLiteral("Valore IVA periodo precedente errato!"), QStringLiteral("Valore")};
        return std::nullopt;
    }
    const std::optional<Money> taxable = f.imponibile.trimmed().isEmpty() ? std::optional<Money>() : number(f.imponibile);
    if (!f.imponibile.trimmed().isEmpty() && !taxable) {
        problem = ReceiptsProblem{QStringLiteral("Imponibile errato!"), QStringLiteral("Imponibile")};
        return std::nullopt;
    }
    Receipts r;
    // The taxable and the VAT are kept only when both were typed; otherwise both stay at their
    // defaults. An empty rate is stored as "0".
    if (taxable && iva) {
        r.imponibile = *taxable;
        r.iva = *iva;
        r.aliquota = f.aliquota.trimmed().isEmpty() ? QStringLiteral("0") : f.aliquota.trimmed();
    }
    // previous always holds a value at this point, zero when nothing was typed.
    if (f.side != VatSide::None) {
        r.previousSide = f.side;
        r.previous = *previous;
    }
    return r;
}

VatPrintController::VatPrintController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                                       FocusField focus)
    : m_connection(connection), m_prompter(prompter), m_progress(progress), m_focus(std::move(focus))
{
}

bool VatPrintController::print(VatPrintChoice choice, const QString &daData, const QString &aData, PrintOutput &output)
{
    const std::optional<Period> period = readPeriod(daData, aData, m_prompter, m_focus);
    if (!period)
        return false;
    // Receipts are asked only for the settlement; a cancelled dialog keeps the earlier receipts.
    const bool settlement = choice == VatPrintChoice::Dichiarazione;
    if (settlement && m_askReceipts)
        if (std::optional<Receipts> typed = m_askReceipts(m_receipts))
            m_receipts = *typed;

    // The work only reads, and the transaction is rolled back inside it.
    db::Transaction tr(m_connection, QStringLiteral("StampaIvaTR"), db::Isolation::ReadCommitted);
    return runInTransaction(tr, m_prompter, m_progress, [&] {
        bool empty = false;
        {
            // Reading and laying out write nothing: both can be stopped.
            ui::ProgressScope shown(m_progress,
                                    settlement ? QStringLiteral("Liquidazione IVA del periodo...")
                                               : QStringLiteral("Lettura del registro IVA..."),
                                    settlement ? kSettlementQueries : 0, ui::Progress::Cancellable);
            // The scope was started with kSettlementQueries steps for the settlement and with 0
            // for a register, whose length is not known before it is read.
            const RowTick step = stepsOf(m_progress);
            const BooksCompany company = loadBooksCompany(tr);
            if (settlement) {
                const VatSettlementData data = readVatSettlement(tr, *period, m_receipts, step);
                empty = data.lines.empty();
                if (!empty)
                    output.add(vatSettlementReport(company, data));
            } else {
                const VatRegister reg = readVatRegister(tr, vatBookOf(choice), *period, step);
                empty = reg.lines.empty();
                if (!empty) {
                    // Restarts the progress with one step per register line, to count the layout.
                    m_progress.start(QStringLiteral("Stampa del registro IVA..."),
                                     static_cast<std::int64_t>(reg.lines.size()), ui::Progress::Cancellable);
                    output.add(vatRegisterReport(company, reg, step));
                }
            }
            // Rolled back inside the block, so the progress scope closes before the message or the
            // preview appears.
            tr.rollback();
        }
        if (empty) {
            m_prompter.message(QStringLiteral("Nessun documento IVA nel periodo indicato."), QStringLiteral("Attenzione"),
                               ui::MessageIcon::Information);
            return false;
        }
        // Returns what deliverPrint reports, so the result is true only when the print was
        // delivered.
        return deliverPrint(output, m_prompter);
    });
}

QString VatPrintController::communicate(const QString &daData, const QString &aData, const QString &folder)
{
    const QString caption = QStringLiteral("Comunicazione IVA");
    const std::optional<Period> period = readPeriod(daData, aData, m_prompter, m_focus);
    if (!period)
        return {};
    // Checked before asking for receipts or opening the transaction. With no period, the first
    // problem is always the period message, whatever the empty sender adds.
    const std::optional<CommunicationPeriod> when = communicationPeriod(*period);
    if (!when) {
        m_prompter.error(vatCommunicationProblems(when, {}).first(), caption);
        if (m_focus)
            m_focus(QStringLiteral("DaData"));
        return {};
    }
    // Unlike print, receipts are asked for every time, since the communication always uses the
    // settlement.
    if (m_askReceipts)
        if (std::optional<Receipts> typed = m_askReceipts(m_receipts))
            m_receipts = *typed;

    VatSettlementData data;
    VatCommunicationSender sender;
    db::Transaction tr(m_connection, QStringLiteral("StampaIvaTR"), db::Isolation::ReadCommitted);
    const bool read = runInTransaction(tr, m_prompter, m_progress, [&] {
        ui::ProgressScope shown(m_progress, QStringLiteral("Liquidazione IVA del periodo..."), kSettlementQueries,
                                ui::Progress::Cancellable);
        data = readVatSettlement(tr, *period, m_receipts, stepsOf(m_progress));
        sender = loadVatCommunicationSender(tr);
        tr.rollback();
        return true;
    });
    // A false result from runInTransaction means the reading did not finish, so nothing is
    // written.
    if (!read)
        return {};
    if (data.lines.empty()) {
        m_prompter.message(QStringLiteral("Nessun documento IVA nel periodo indicato."), QStringLiteral("Attenzione"),
                           ui::MessageIcon::Information);
        return {};
    }
    // The sender is checked only after reading, because it comes from the same transaction.
    const QStringList problems = vatCommunicationProblems(when, sender);
    if (!problems.isEmpty()) {
        m_prompter.error(QStringLiteral("La comunicazione non può essere fatta:\n- ") + problems.join(QStringLiteral("\n- ")),
                         caption);
        return {};
    }
    const QByteArray xml = vatCommunicationXml(*when, sender, communicationFigures(data));
    // The XML is checked against the schema before any file name is asked, so a communication that
    // fails it is never saved.
    const QStringList invalid = reports::schemaProblems(xml, reports::XmlSchema::VatCommunication);
    if (!invalid.isEmpty()) {
        m_prompter.detailedMessage(QStringLiteral("La comunicazione non rispetta lo schema ufficiale: nessun file scritto."),
                                   caption, ui::MessageIcon::Error, invalid.join(QLatin1Char('\n')));
        return {};
    }
    const QString path = m_prompter.saveFileName(QStringLiteral("Salva la comunicazione IVA"),
                                                 QDir(folder).filePath(vatCommunicationFileName(*when, sender)),
                                                 QStringLiteral("File XML (*.xml)"));
    // The suggested name sits in the given folder; an empty path means the save dialog was
    // cancelled.
    if (path.isEmpty())
        return {};
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
        m_prompter.error(QStringLiteral("Impossibile scrivere il file %1\n%2").arg(QDir::toNativeSeparators(path), file.errorString()),
                         caption);
        return {};
    }
    m_prompter.information(QStringLiteral("Comunicazione della liquidazione IVA scritta in %1").arg(QDir::toNativeSeparators(path)),
                           caption);
    // Returns the written path; every failure or cancel before this point returns an empty string.
    return path;
}

} // namespace versatio::accounting
