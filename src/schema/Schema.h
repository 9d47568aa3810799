#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace versatio::db {
class Connection;
}

namespace versatio::schema {

// Creates the ORIGINAL layout on an empty, open database: every table with its
// original columns and types, keys, foreign keys, indexes, triggers and the
// original generators. Run the two upgrades afterwards for the current layout
// (createDatabase() does all of it).
void createSchema(db::Connection &connection);

// The DDL statements createSchema() runs, in order (for reading and tests).
QStringList originalSchemaStatements();

// The upgrade that runs at every connection before the shared lists open: adds
// the mail columns to PRIVATO in three steps, each committed retaining. Only
// the steps whose columns are missing run; a step that fails all the same is
// silently left out. Returns the statements that ran.
QStringList upgradeCompanySchema(db::Connection &connection);

// The three statements of upgradeCompanySchema(), in order.
QStringList companySchemaUpgradeStatements();

// Brings a database of the original layout to the current one; additive and
// idempotent, run at every connection after upgradeCompanySchema(): adds our
// own columns, indexes and generator, widens the columns that receive copies
// of wider values and gives tables their upgraded keys (a key that repeated
// rows would break is left as it is, and the log says so). The metadata is
// read once; only what is missing runs. A change another workstation made
// meanwhile is not an error. Returns the statements that ran.
QStringList upgradeToCurrentLayout(db::Connection &connection);

// Called before each change an upgrade makes (step 1 to `steps`): an old
// database may take a while the first time, and the user is told so.
using UpgradeProgress = std::function<void(int step, int steps)>;

// Both upgrades, as a connection runs them, over one reading of the metadata.
QStringList upgradeDatabase(db::Connection &connection, const UpgradeProgress &progress = {});

QString defaultCompanyName();

// Throws std::invalid_argument unless the code is 1 to 20 characters and the
// password is not empty.
void checkAdministrator(const QString &adminCode, const QString &adminPassword);

// The rows the program needs to run: causals, the fixed ledger accounts and
// sub-accounts, the agency as customer and supplier of its self-invoices, the
// reserved payment term, a price list, the VAT codes, the company row and the
// one SUPER user (password stored only as a hash). Needs the current layout.
// Throws std::invalid_argument for an empty or too long code or an empty password.
void writeReferenceData(db::Connection &connection, const QString &adminCode, const QString &adminPassword,
                        const QString &companyName = defaultCompanyName());

// Fixed rows the program relies on (see writeReferenceData()).
inline constexpr int agencyCustomerId = 77;          // the self-invoice's customer
inline constexpr int agencySupplierId = 1;
inline constexpr const char *agencySubAccount = "VRK0000000";
inline constexpr const char *reservedPaymentTerm = "NESSUNO";
inline constexpr const char *defaultPriceList = "STANDARD";
inline constexpr const char *defaultVatCode = "22";
inline constexpr const char *selfInvoiceVatCode = "20AF";

// Creates a new embedded database file at `path` (its folder must exist) with
// the current layout and the reference data, and closes it. Refuses an existing
// file; if anything fails, removes the half-made file and rethrows.
void createDatabase(const QString &path, const QString &adminCode, const QString &adminPassword,
                    const QString &companyName = defaultCompanyName());

} // namespace versatio::schema
