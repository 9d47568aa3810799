// A second workstation: enters sales and purchase invoices through the entry
// window's controller, each completed by its VAT registration, and prints the
// numbers they got. Used by the numbering test.
#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/vat/VatRegistrationController.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "support/WorkerProcess.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <cstring>

using namespace versatio;

namespace {


// Enters one invoice and then its VAT registration, returning false at the first refused step. A
// sale debits the customer 122 and credits 23/01 with 100 and 47/IVAV with 22. A purchase debits
// 30/01 with 100 and 47/IVAA with 22 and credits the supplier 122, so both entries balance.
bool enter(accounting::EntryController &entry, bool sale, int invoice)
{
    accounting::JournalEntryController &j = entry.journal();
    db::Dataset &rows = j.rows();
    // Works like the fixture's line(): a zero amount is written as null, and a new row is opened
    // only once the previous one has been saved.
    const auto line = [&](const char *conto, const char *sotto, Money dare, Money avere) {
        if (!rows.isEditing())
            j.newRow();
        rows.setValue(QStringLiteral("CONTO"), QString::fromLatin1(conto));
        rows.setValue(QStringLiteral("SOTTOCONTO"), QString::fromLatin1(sotto));
        rows.setValue(QStringLiteral("DARE"), dare.isZero() ? db::Value() : db::Value(dare));
        rows.setValue(QStringLiteral("AVERE"), avere.isZero() ? db::Value() : db::Value(avere));
        return j.saveRow();
    };
    j.newEntry(true);
    // Every entry carries the same date, so all of them fall in the same year.
    rows.setValue(QStringLiteral("DATAREGISTRAZIONE"), QDate(2025, 4, 1));
    j.typeKey(sale ? QStringLiteral("V") : QStringLiteral("A"));
    rows.setValue(QStringLiteral("DATAOPERAZIONE"), QDate(2025, 4, 1));
    rows.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("FATT N. %1").arg(invoice));
    const Money net(100), vat(22), total(122);
    bool ok;
    if (sale) {
        // Only a sale has its protocol typed, set to the invoice number. A purchase's protocol is
        // left to the controller, since type A takes its protocol from a sequence.
        rows.setValue(QStringLiteral("CODICEOPERAZIONE"), invoice);
        ok = line("01", "AlfaSrl050", total, {}) && line("23", "01", {}, net) && line("47", "IVAV", {}, vat);
    } else {
        ok = line("30", "01", net, {}) && line("47", "IVAA", vat, {}) && line("12", "CartaSp007", {}, total);
    }
    if (!ok || !entry.saveEntry(true))
        return false;
    accounting::VatRegistrationController &v = entry.vat();
    if (!v.newVatRow())
        return false;
    // A single VAT row at code 22 on the taxable 100 completes the registration.
    v.rows().setValue(QStringLiteral("CODICEIVA"), QStringLiteral("22"));
    v.vatCodeLookup();
    v.rows().setValue(QStringLiteral("IMPONIBILE"), net);
    v.computeVatAmounts();
    return v.saveVatRow() && entry.saveRegistration(true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 means bad arguments, 1 a refused entry or an exception, and 0 that every entry
    // was saved.
    if (argc != 5) {
        std::fprintf(stderr, "usage: entry_numbering_worker DATABASE embedded|server COUNT FIRSTINVOICE\n");
        return 2;
    }
    const db::ConnectionSettings settings = testsupport::workerSettings(argv[1], argv[2]);
    try {
        app::TData data(settings);
        data.connectDatabase();
        testsupport::WorkerPrompter prompter(false);
        accounting::EntryController entry(data, prompter, accounting::EntryMode::Manual);
        const int firstInvoice = std::atoi(argv[4]);
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            // Even i is a sale, so a COUNT of 8 gives four sales and four purchases.
            const bool sale = i % 2 == 0;
            if (!enter(entry, sale, firstInvoice + i))
                return 1;
            db::Dataset &rows = entry.journal().rows();
            // The numbers are read back from the journal row after saving. Each line is flushed at
            // once, so the parent sees it even if a later entry fails.
            std::printf("ENTRY %lld %s %lld\n", static_cast<long long>(rows.value(QStringLiteral("NUMEROREGISTRAZIONE")).toInt()),
                        sale ? "V" : "A", static_cast<long long>(rows.value(QStringLiteral("CODICEOPERAZIONE")).toInt()));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
