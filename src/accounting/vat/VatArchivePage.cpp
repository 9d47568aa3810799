/*
 * Builds the VAT archive search page: a box of search fields with a register-book choice, a row of
 * command buttons, and a grid bound to the controller's registrations dataset. Each search field
 * is made by searchField, which records it under its column name and in m_searchFields, so
 * criteria() can read the fields back by name and clearCriteria() can empty them all. "Cerca"
 * passes the criteria to VatRegistrationController::search, which reopens the dataset the grid
 * shows. Showing, starting and deleting a registration are handed to EntryController, and a
 * double-click on the grid does the same as "Visualizza".
 */
#include "accounting/vat/VatArchivePage.h"

#include "accounting/chart/AccountingWidgets.h"
#include "accounting/entry/EntryController.h"
#include "accounting/vat/VatRegistrationController.h"
#include "accounting/vat/VatRules.h"
#include "db/Dataset.h"
#include "ui/DatasetModel.h"
#include "ui/DateEditBinding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::accounting {

using ui::GridColumn;

VatArchivePage::VatArchivePage(EntryController &entry, QWidget *parent) : EntryPage(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("PaginaArchivioIva"));
    auto *v = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Ricerca registrazioni IVA"), this);
    auto *g = new QGridLayout(box);
    // The object names are the column names criteria() reads back; DATAREG and DATAREGFINE bound a
    // registration-date period, and the two number fields accept digits only.
    QLineEdit *customer = searchField(QStringLiteral("CODICECLIENTE"), 120);
    QLineEdit *supplier = searchField(QStringLiteral("CODICEFORNITORE"), 120);
    QLineEdit *registered = searchField(QStringLiteral("DATAREG"), 90, false, true);
    QLineEdit *registeredTo = searchField(QStringLiteral("DATAREGFINE"), 90, false, true);
    QLineEdit *documentDate = searchField(QStringLiteral("DATADOC"), 90, false, true);
    QLineEdit *documentNumber = searchField(QStringLiteral("NUMERODOC"), 100, true);
    QLineEdit *protocol = searchField(QStringLiteral("NUMPROTOCOLLO"), 100, true);
    m_book = new QComboBox(box);
    m_book->setObjectName(QStringLiteral("REGISTRO"));
    m_book->addItems(kRegisterBooks);
    // Index 0 is the first entry of kRegisterBooks, so a search covers the first book unless the
    // user picks another.
    m_book->setCurrentIndex(0);

    g->addWidget(new QLabel(QStringLiteral("Codice Cliente"), box), 0, 0);
    g->addWidget(customer, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Codice Fornitore"), box), 0, 2);
    g->addWidget(supplier, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Registro"), box), 0, 4);
    g->addWidget(m_book, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Data Registrazione"), box), 1, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(registered);
    period->addWidget(new QLabel(QStringLiteral("al"), box));
    period->addWidget(registeredTo);
    period->addStretch();
    g->addLayout(period, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Documento"), box), 1, 2);
    g->addWidget(documentDate, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Numero Documento"), box), 2, 0);
    g->addWidget(documentNumber, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Num. Protocollo"), box), 2, 2);
    g->addWidget(protocol, 2, 3);
    auto *buttons = new QHBoxLayout;
    // The button lambdas keep references to vat and entry, so the EntryController passed in must
    // outlive this page.
    VatRegistrationController &vat = entry.vat();
    buttons->addWidget(addButton(QStringLiteral("Cerca"), QStringLiteral("Cerca"), [this, &vat] { vat.search(criteria()); }));
    buttons->addWidget(addButton(QStringLiteral("Pulisci"), QStringLiteral("Pulisci"), [this] { clearCriteria(); }));
    buttons->addWidget(addButton(QStringLiteral("Visualizza"), QStringLiteral("Visualizza"),
                                 [&entry] { entry.showArchivedRegistration(); }));
    buttons->addWidget(addButton(QStringLiteral("Nuova"), QStringLiteral("Nuova"), [&entry] { entry.newRegistrationFromArchive(); }));
    buttons->addWidget(addButton(QStringLiteral("Elimina"), QStringLiteral("Elimina"), [&entry] { entry.deleteRegistration(); }));
    buttons->addStretch();
    buttons->addWidget(addButton(QStringLiteral("Chiudi"), QStringLiteral("Chiudi"), [this] { window()->close(); }));
    // The button row spans the grid's seven columns; column 6 holds no field and takes the spare
    // width, so the field columns keep their set widths.
    g->addLayout(buttons, 3, 0, 1, 7);
    g->setColumnStretch(6, 1);
    v->addWidget(box);

    // Each GridColumn maps a dataset field to a header; the last one has no width and fills what
    // is left.
    auto *model = new ui::DatasetModel(
        vat.registrations(),
        {GridColumn(QStringLiteral("DATAREG"), QStringLiteral("Data Registrazione")).sized(120),
         GridColumn(QStringLiteral("NUMPROTOCOLLO"), QStringLiteral("N. Protocollo")).sized(95),
         GridColumn(QStringLiteral("TIPOREGISTRO"), QStringLiteral("Tipo Operazione")).centred().sized(105),
         GridColumn(QStringLiteral("TIPOMOVIMENTO"), QStringLiteral("Tipo Movimento")).sized(120),
         GridColumn(QStringLiteral("NUMERODOC"), QStringLiteral("Numero Documento")).sized(120),
         GridColumn(QStringLiteral("DATADOC"), QStringLiteral("Data Documento")).sized(110),
         GridColumn(QStringLiteral("CODICESOGGETTO"), QStringLiteral("Codice Soggetto")).sized(110),
         GridColumn(QStringLiteral("NOMINATIVO"), QStringLiteral("Ragione Sociale"))},
        this);
    m_grid = makeList(this, model);
    m_grid->setObjectName(QStringLiteral("ArchivioIva"));
    // A double-click opens the registration under the cursor, as "Visualizza" does.
    connect(m_grid, &QTableView::doubleClicked, this, [&entry] { entry.showArchivedRegistration(); });
    v->addWidget(m_grid, 1);
}

// Creates one search field of at most width pixels, optionally limited to digits or masked, and
// registers it for criteria() and clearCriteria().
QLineEdit *VatArchivePage::searchField(const QString &name, int width, bool digits, bool masked)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaximumWidth(width);
    if (digits)
        e->setValidator(new QIntValidator(0, 999999999, e));
    if (masked)
        e->setInputMask(QStringLiteral("99/99/99;_"));
    moveOnWithEnter(e);
    // Registered under its column name so field() in criteria() finds it.
    remember(name, e);
    m_searchFields << e;
    return e;
}

void VatArchivePage::clearCriteria()
{
    for (QLineEdit *e : std::as_const(m_searchFields))
        e->clear();
}

VatArchiveCriteria VatArchivePage::criteria() const
{
    // field() returns the widget remembered under the name; the cast holds because every name read
    // here was registered by searchField as a QLineEdit.
    const auto line = [this](const char *name) { return static_cast<QLineEdit *>(field(QString::fromLatin1(name))); };
    VatArchiveCriteria c;
    // The book is taken as shown in the combo, so the first book is sent when the user changed
    // nothing.
    c.registro = m_book->currentText();
    c.codiceCliente = line("CODICECLIENTE")->text();
    c.codiceFornitore = line("CODICEFORNITORE")->text();
    c.dataRegistrazione = ui::DateEditBinding::maskedText(line("DATAREG"));
    c.dataRegistrazioneFine = ui::DateEditBinding::maskedText(line("DATAREGFINE"));
    c.numeroDocumento = typedNumber(line("NUMERODOC"));
    c.dataDocumento = ui::DateEditBinding::maskedText(line("DATADOC"));
    c.numProtocollo = typedNumber(line("NUMPROTOCOLLO"));
    return c;
}

} // namespace versatio::accounting
