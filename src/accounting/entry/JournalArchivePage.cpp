/*
 * Builds the journal archive search page from four key groups of line edits, the accounting year
 * box, the Cerca, Pulisci and Visualizza buttons, and a result grid on the controller's archive
 * dataset. Each field is registered under its object name with remember, and criteria reads the
 * fields back by those same names through field. Typing into one key group empties the others, so
 * a typed search runs on one group plus the year. Cerca hands the criteria to the journal
 * controller's search, which reopens the archive dataset the grid is built on.
 */
#include "accounting/entry/JournalArchivePage.h"

#include "accounting/chart/AccountingWidgets.h"
#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/entry/JournalRules.h"
#include "db/Dataset.h"
#include "ui/DatasetModel.h"
#include "ui/DateEditBinding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::accounting {

using ui::GridColumn;

namespace {

// "Tipo Protocollo" takes v, a, c, f, t in capitals, and backspace.
class ProtocolTypeKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Consumes every printable key press on a line edit. Only v, a, c, f and t (either case)
    // change the text, replacing it whole with the capital letter. Backspace and other
    // non-printing keys pass through to the edit.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().isEmpty() || !key->text().at(0).isPrint())
            return QObject::eventFilter(watched, event);
        if (const auto type = protocolTypeForKey(key->text().at(0))) {
            edit->setText(*type);
            // setText does not emit textEdited, so the signal is emitted here by hand. This lets
            // keepOneKey's handlers clear the other key groups just as they would for a typed
            // letter.
            emit edit->textEdited(*type);
        }
        return true;
    }
};

} // namespace

JournalArchivePage::JournalArchivePage(EntryController &entry, QWidget *parent) : EntryPage(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("PaginaArchivioMovimenti"));
    auto *v = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Ricerca movimenti"), this);
    auto *g = new QGridLayout(box);

    QLineEdit *printed = numberField(QStringLiteral("NUMEROREGISTRO"), 90);
    QLineEdit *printedYear = numberField(QStringLiteral("ANNOREGISTRAZIONE"), 60);
    QLineEdit *internal = numberField(QStringLiteral("NUMEROREGISTRAZIONE"), 90);
    QLineEdit *internalYear = numberField(QStringLiteral("ANNOINTERNO"), 60);
    auto *date = new QLineEdit(box);
    date->setObjectName(QStringLiteral("DATAREGISTRAZIONE"));
    // The mask takes a two-digit day, month and year, showing '_' for blanks; criteria reads the
    // text back through DateEditBinding::maskedText.
    date->setInputMask(QStringLiteral("99/99/99;_"));
    date->setMaximumWidth(90);
    moveOnWithEnter(date);
    remember(date->objectName(), date);
    QLineEdit *protocol = numberField(QStringLiteral("CODICEOPERAZIONE"), 90);
    auto *protocolType = new QLineEdit(box);
    protocolType->setObjectName(QStringLiteral("TIPO"));
    protocolType->setMaximumWidth(30);
    // The filter's parent is the edit, so the filter is destroyed along with it.
    protocolType->installEventFilter(new ProtocolTypeKeys(protocolType));
    moveOnWithEnter(protocolType);
    remember(protocolType->objectName(), protocolType);
    // Each inner list is one key group, matching the groups of JournalArchiveCriteria. keepOneKey
    // compares whole groups, so each field must belong to exactly one group.
    m_keys = {{printed, printedYear}, {internal, internalYear}, {date}, {protocol, protocolType}};
    for (const auto &key : m_keys)
        keepOneKey(key);

    m_year = new QComboBox(box);
    m_year->setObjectName(QStringLiteral("AnnoContabile"));
    // Each item carries its year as data, which is what criteria reads. The current calendar year
    // is preselected by its text; if accountingYears does not list it, the box keeps whatever item
    // is already current.
    const int current = QDate::currentDate().year();
    for (int y : accountingYears(current))
        m_year->addItem(QString::number(y), y);
    m_year->setCurrentText(QString::number(current));

    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Numero Registrazione"), box), r, 0);
    g->addWidget(printed, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Anno"), box), r, 2);
    g->addWidget(printedYear, r, 3);
    g->addWidget(new QLabel(QStringLiteral("ANNO CONTABILE"), box), r, 5);
    g->addWidget(m_year, r, 6);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Numerazione Interna"), box), r, 0);
    g->addWidget(internal, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Anno"), box), r, 2);
    g->addWidget(internalYear, r, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Data Registrazione"), box), r, 0);
    g->addWidget(date, r, 1);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Numero Protocollo"), box), r, 0);
    g->addWidget(protocol, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo Protocollo"), box), r, 2);
    g->addWidget(protocolType, r, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Cerca"), QStringLiteral("Cerca"),
                                 [this] { m_entry.journal().search(criteria()); }));
    buttons->addWidget(addButton(QStringLiteral("Pulisci"), QStringLiteral("Pulisci"), [this] { clearCriteria(); }));
    buttons->addWidget(addButton(QStringLiteral("Visualizza"), QStringLiteral("Visualizza"),
                                 [this] { m_entry.journal().showArchivedEntry(); }));
    buttons->addStretch();
    g->addLayout(buttons, r, 5, 1, 3);
    // Empty column 4 separates the field columns from the year box and buttons, and column 7 takes
    // most of the spare width.
    g->setColumnStretch(4, 1);
    g->setColumnStretch(7, 2);
    v->addWidget(box);

    // The model is built on the controller's archive dataset, which search reopens for each query.
    auto *model = new ui::DatasetModel(
        entry.journal().archive(),
        {GridColumn(QStringLiteral("NUMEROREGISTRO"), QStringLiteral("Registro")).sized(65),
         GridColumn(QStringLiteral("NUMEROREGISTRAZIONE"), QStringLiteral("Interna")).sized(65),
         GridColumn(QStringLiteral("DATAREGISTRAZIONE"), QStringLiteral("Data Reg")).sized(85),
         GridColumn(QStringLiteral("NUMEROCAUSALE"), QStringLiteral("Causale")).centred().sized(55),
         GridColumn(QStringLiteral("DESCRIZIONECAUSALE"), QStringLiteral("Causale")).sized(170),
         GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")).sized(230),
         GridColumn(QStringLiteral("CODICEOPERAZIONE"), QStringLiteral("Protocollo")).sized(70),
         GridColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo")).centred().sized(40),
         GridColumn(QStringLiteral("DARE"), QStringLiteral("Dare")).formatted(QStringLiteral("###,###,##0.00 ")).sized(110),
         GridColumn(QStringLiteral("AVERE"), QStringLiteral("Avere")).formatted(QStringLiteral("###,###,##0.00 "))},
        this);
    m_grid = makeList(this, model);
    m_grid->setObjectName(QStringLiteral("ArchivioMovimenti"));
    // A double click on the grid does the same as Visualizza.
    connect(m_grid, &QTableView::doubleClicked, this, [this] { m_entry.journal().showArchivedEntry(); });
    v->addWidget(m_grid, 1);
}

QLineEdit *JournalArchivePage::numberField(const QString &name, int width)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    // The validator accepts only digits, up to 999999999, so a full field still fits an int when
    // read back.
    e->setValidator(new QIntValidator(0, 999999999, e));
    e->setMaximumWidth(width);
    moveOnWithEnter(e);
    remember(name, e);
    return e;
}

// Every field of the group is connected. The lambda keeps a copy of the group so it can tell its
// own group apart from the others in m_keys. clear does not emit textEdited, so emptying the other
// groups does not set off their handlers.
void JournalArchivePage::keepOneKey(const QList<QLineEdit *> &key)
{
    for (QLineEdit *field : key)
        connect(field, &QLineEdit::textEdited, this, [this, key] {
            for (const auto &other : std::as_const(m_keys))
                if (other != key)
                    for (QLineEdit *f : other)
                        f->clear();
        });
}

// Only the key fields are emptied; the accounting year box is left as it is.
void JournalArchivePage::clearCriteria()
{
    for (const auto &key : std::as_const(m_keys))
        for (QLineEdit *f : key)
            f->clear();
}

JournalArchiveCriteria JournalArchivePage::criteria() const
{
    // line casts whatever field returns for a name to QLineEdit, so each name passed must be one
    // registered by numberField or remember in the constructor.
    const auto line = [this](const char *name) { return static_cast<QLineEdit *>(field(QString::fromLatin1(name))); };
    JournalArchiveCriteria c;
    c.numeroRegistrazione = typedNumber(line("NUMEROREGISTRO"));
    c.annoRegistrazione = typedNumber(line("ANNOREGISTRAZIONE"));
    c.numeroInterno = typedNumber(line("NUMEROREGISTRAZIONE"));
    c.annoInterno = typedNumber(line("ANNOINTERNO"));
    c.dataRegistrazione = ui::DateEditBinding::maskedText(line("DATAREGISTRAZIONE"));
    c.numeroProtocollo = typedNumber(line("CODICEOPERAZIONE"));
    // The text is taken as shown; typing through the event filter leaves it either empty or one
    // capital letter.
    c.tipoProtocollo = line("TIPO")->text();
    // When no item is current, as with an empty year list, annoContabile stays unset and the
    // search runs over every year.
    if (m_year->currentIndex() >= 0)
        c.annoContabile = m_year->currentData().toInt();
    return c;
}

} // namespace versatio::accounting
