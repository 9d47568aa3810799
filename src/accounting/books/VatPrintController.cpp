#include "accounting/books/VatPrintController.h"

#include "accounting/books/BooksWork.h"
#include "accounting/books/PrintOutput.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

namespace {

std::optional<Money> number(const QString &text)
{
    return Money::tryParse(text.trimmed().toStdString());
}

} // namespace

std::optional<Money> receiptsVatOnLeave(const ReceiptsFields &f, std::optional<ReceiptsProblem> &problem)
{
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
    if (taxable && iva) {
        r.imponibile = *taxable;
        r.iva = *iva;
        r.aliquota = f.aliquota.trimmed().isEmpty() ? QStringLiteral("0") : f.aliquota.trimmed();
    }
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
    const bool settlement = choice == VatPrintChoice::Dichiarazione;
    if (settlement && m_askReceipts)
        if (std::optional<Receipts> typed = m_askReceipts(m_receipts))
            m_receipts = *typed;

    db::Transaction tr(m_connection, QStringLiteral("StampaIvaTR"), db::Isolation::ReadCommitted);
    return runInTransaction(tr, m_prompter, m_progress, [&] {
        bool empty = false;
        {
            ui::ProgressScope shown(m_progress, settlement ? QStringLiteral("Liquidazione IVA del periodo...")
                                                           : QStringLiteral("Stampa del registro IVA..."));
            const BooksCompany company = loadBooksCompany(tr);
            if (settlement) {
                const VatSettlementData data = readVatSettlement(tr, *period, m_receipts);
                empty = data.lines.empty();
                if (!empty)
                    output.add(vatSettlementReport(company, data));
            } else {
                const VatRegister reg = readVatRegister(tr, vatBookOf(choice), *period);
                empty = reg.lines.empty();
                if (!empty)
                    output.add(vatRegisterReport(company, reg));
            }
            tr.rollback();
        }
        if (empty) {
            m_prompter.message(QStringLiteral("Nessun documento IVA nel periodo indicato."), QStringLiteral("Attenzione"),
                               ui::MessageIcon::Information);
            return false;
        }
        return deliverPrint(output, m_prompter);
    });
}

} // namespace versatio::accounting
