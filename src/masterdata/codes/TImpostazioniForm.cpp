/*
 * Edits the agency's settings row of the "Privato" dataset on two tabs, general data and mail. A
 * FieldBinder ties each widget to a column, while a CompanySettingsController decides, page by
 * page, when Modifica, OK and Annulla are allowed, when the tab may change, when the dialog may
 * close and what happens when a checked field is left. The controller calls back through setView
 * to focus a field or to refresh the enabled state. Every line edit is also filtered here, so
 * keystrokes are screened and key releases and field exits reach the controller.
 */
#include "masterdata/codes/TImpostazioniForm.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "ui/FieldBinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace versatio::masterdata {

namespace {

// A database column paired with the caption of its form row; the order of each table is the order
// of its rows.
struct Label {
    const char *column;
    const char *label;
};

const Label kHeading[] = {
    {"RAGIONE", "Ragione sociale:"}, {"REGISTROIMPRESE", "N. Registro Imprese:"}, {"PIVA", "P. IVA:"},
    {"INDIRIZZO", "Indirizzo:"},     {"CAP", "C.A.P.:"},                        {"CITTA", "Città:"},
    {"PROV", "Provincia:"},          {"CF", "C.F.:"},
};
const Label kOther[] = {
    {"TEL", "Telefono:"}, {"FAX", "Fax:"},   {"EMAIL", "E-mail:"},     {"URL", "URL:"},
    {"BANCA", "Banca:"},  {"AGENZIA", "Agenzia:"}, {"CONTO", "Conto:"}, {"ABI", "ABI:"},
    {"CAB", "CAB:"},      {"CIN", "CIN:"},   {"FOROCOMPETENTE", "Foro Competente:"}, {"IBAN", "IBAN:"},
};

// Only these three columns are passed to the controller's leaveField when focus leaves them.
bool isChecked(const QString &column)
{
    return column == QLatin1String("PIVA") || column == QLatin1String("CAP") || column == QLatin1String("PROV");
}

} // namespace

// m_binder is declared before m_controller, so it is built first. Both work on the same "Privato"
// dataset, and only the controller receives the "PrivatoTR" transaction.
TImpostazioniForm::TImpostazioniForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : QDialog(parent),
      m_binder(new ui::FieldBinder(dataModule.dataset(QStringLiteral("Privato")), &prompter, this)),
      m_controller(dataModule.dataset(QStringLiteral("Privato")), dataModule.transaction(QStringLiteral("PrivatoTR")), prompter)
{
    setObjectName(QStringLiteral("TImpostazioniForm"));
    setModal(true);
    m_controller.open();

    m_pages = new QTabWidget(this);
    m_pages->addTab(buildGeneral(), QStringLiteral("Generali"));
    m_pages->addTab(buildMail(), QStringLiteral("Impostazioni Mail"));
    connect(m_pages, &QTabWidget::currentChanged, this, &TImpostazioniForm::pageChanged);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    // The first callback focuses and selects the edit for the column the controller names, and
    // does nothing for a column without an edit. The second callback refreshes the buttons and
    // groups.
    m_controller.setView({
        [this](const QString &column) {
            if (QLineEdit *e = m_fields.value(column)) {
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
            }
        },
        [this] { updateState(); },
    });
    // Uses the caption of tab 0, the page shown first; pageChanged keeps the caption in step after
    // that.
    setWindowTitle(CompanySettingsController::captionFor(0));
    // This call must come after both build calls, because updateState dereferences every m_buttons
    // entry, and those stay null until both button rows exist.
    updateState();
    resize(900, 560);   // room for the bank name and a whole IBAN
}

QLineEdit *TImpostazioniForm::addField(const QString &column, Page page, bool upper)
{
    auto *edit = new QLineEdit;
    // The object name is the column name: eventFilter reads it back to know which column a key or
    // focus change belongs to.
    edit->setObjectName(column);
    m_binder->bindText(edit, column, upper ? ui::FieldFormat::upper() : ui::FieldFormat());
    edit->installEventFilter(this);
    m_fields.insert(column, edit);
    // Lets eventFilter tell the controller which page a key release came from.
    m_pageOf.insert(edit, page);
    return edit;
}

QWidget *TImpostazioniForm::buildGeneral()
{
    auto *page = new QWidget;
    m_heading = new QGroupBox(QStringLiteral("Dati Intestazione"), page);
    auto *heading = new QFormLayout(m_heading);
    // Among the heading fields, only PROV is typed in upper case.
    for (const Label &l : kHeading)
        heading->addRow(QString::fromUtf8(l.label),
                        addField(QString::fromLatin1(l.column), Page::Generali, QLatin1String(l.column) == QLatin1String("PROV")));
    m_other = new QGroupBox(QStringLiteral("Altre informazioni"), page);
    auto *other = new QFormLayout(m_other);
    for (const Label &l : kOther)
        other->addRow(QString::fromUtf8(l.label), addField(QString::fromLatin1(l.column), Page::Generali));
    // The loops above must already have added these columns, since value() returns null for an
    // unknown key.
    m_fields.value(QStringLiteral("PIVA"))->setMaximumWidth(140);
    m_fields.value(QStringLiteral("CAP"))->setMaximumWidth(80);
    m_fields.value(QStringLiteral("PROV"))->setMaximumWidth(50);

    // The agency's tax regime in its electronic invoices and the person who
    // signs the periodic VAT communication.
    auto *fiscal = new QGroupBox(QStringLiteral("Fatturazione elettronica e comunicazioni IVA"), page);
    // The object name lets updateState find this box through findChild, because no member holds
    // it.
    fiscal->setObjectName(QStringLiteral("FatturazioneElettronica"));
    auto *fiscalRow = new QHBoxLayout(fiscal);
    const struct {
        const char *column, *label, *tip;
        int width;
    } fiscalFields[] = {
        {"REGIMEFISCALE", "Regime Fiscale:", "RF01 ordinario (predefinito), RF19 forfettario...", 70},
        {"CFDICHIARANTE", "C.F. Dichiarante:", "Codice fiscale di chi firma la comunicazione IVA, se diverso "
                                               "dall'agenzia", 170},
        {"CODICECARICA", "Codice Carica:", "Codice carica del dichiarante (1 rappresentante legale...)", 50},
    };
    for (const auto &f : fiscalFields) {
        // Every fiscal field is typed in upper case, and the lines after the loop cap them at 4,
        // 16 and 2 characters.
        QLineEdit *edit = addField(QString::fromLatin1(f.column), Page::Generali, true);
        edit->setMaximumWidth(f.width);
        edit->setToolTip(QString::fromUtf8(f.tip));
        fiscalRow->addWidget(new QLabel(QString::fromUtf8(f.label)));
        fiscalRow->addWidget(edit);
        fiscalRow->addSpacing(12);
    }
    fiscalRow->addStretch();
    m_fields.value(QStringLiteral("REGIMEFISCALE"))->setMaxLength(4);
    m_fields.value(QStringLiteral("CFDICHIARANTE"))->setMaxLength(16);
    m_fields.value(QStringLiteral("CODICECARICA"))->setMaxLength(2);

    auto *groups = new QHBoxLayout;
    groups->addWidget(m_heading);
    groups->addWidget(m_other);
    auto *box = new QVBoxLayout(page);
    box->addLayout(groups);
    box->addWidget(fiscal);
    box->addStretch();
    box->addWidget(buttonRow(Page::Generali));
    return page;
}

QWidget *TImpostazioniForm::buildMail()
{
    auto *page = new QWidget;
    auto *smtp = new QGroupBox(QStringLiteral("SMTP"), page);
    auto *form = new QFormLayout(smtp);
    form->addRow(QStringLiteral("SMTP Server:"), addField(QStringLiteral("SERVERSMTP"), Page::Mail));
    form->addRow(QStringLiteral("Porta SMTP:"), addField(QStringLiteral("PORTASMTP"), Page::Mail));
    auto *encryption = new QGroupBox(QStringLiteral("Cifratura"), smtp);
    auto *none = new QRadioButton(QStringLiteral("Niente"), encryption);
    auto *ssl = new QRadioButton(QStringLiteral("SSL"), encryption);
    auto *encRow = new QHBoxLayout(encryption);
    encRow->addWidget(none);
    encRow->addWidget(ssl);
    // The column stores "N" for no encryption and "S" for SSL.
    m_binder->bindOptions(encryption, QStringLiteral("USASSLSMTP"), {{none, "N"}, {ssl, "S"}});
    form->addRow(QString(), encryption);
    form->addRow(QStringLiteral("Utente SMTP:"), addField(QStringLiteral("USERSMTP"), Page::Mail));
    QLineEdit *password = addField(QStringLiteral("PASSWORDSMTP"), Page::Mail);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password:"), password);
    auto *auth = new QCheckBox(QStringLiteral("Autenticazione necessaria"), smtp);
    // Stored as "SI" when checked and "NO" otherwise.
    m_binder->bindCheck(auth, QStringLiteral("AUTENTICAZIONESMTP"), "SI", "NO");
    form->addRow(QString(), auth);
    form->addRow(QStringLiteral("Email Mittente:"), addField(QStringLiteral("MITTENTE"), Page::Mail));
    form->addRow(QStringLiteral("Nome Mittente:"), addField(QStringLiteral("NOMEMITTENTE"), Page::Mail));

    // The agency's own mailboxes, quoted in the standard texts of the quotes.
    auto *boxes = new QGroupBox(QStringLiteral("Caselle dell'agenzia"), page);
    auto *boxForm = new QFormLayout(boxes);
    boxForm->addRow(QStringLiteral("Email Interpretariato:"), addField(QStringLiteral("MAILINTERPRETARIATO"), Page::Mail));
    boxForm->addRow(QStringLiteral("Email Amministrazione:"), addField(QStringLiteral("MAILAMMINISTRAZIONE"), Page::Mail));

    // Kept so that updateState can open or close the mail fields together.
    m_mailGroups = {smtp, boxes};
    auto *box = new QVBoxLayout(page);
    box->addWidget(smtp);
    box->addWidget(boxes);
    box->addStretch();
    box->addWidget(buttonRow(Page::Mail));
    return page;
}

QWidget *TImpostazioniForm::buttonRow(Page page)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // The order matches the Button enum, so b indexes m_buttons[page] directly; page must be 0 or
    // 1 to fit the array's first dimension.
    const char *texts[] = {"&Modifica", "OK", "Annulla", "Esci"};
    for (int b = 0; b < 4; ++b) {
        auto *button = new QPushButton(QString::fromLatin1(texts[b]), row);
        button->setAutoDefault(false);
        m_buttons[page][b] = button;
        // The stretch before Esci pushes it to the far right, apart from the other three buttons.
        if (b == Esci)
            h->addStretch();
        h->addWidget(button);
    }
    // No button auto-defaults; only the Generali page's OK is the default button.
    m_buttons[page][Ok]->setDefault(page == Page::Generali);
    // When modify succeeds on Generali, focus goes to RAGIONE, the first heading field.
    connect(m_buttons[page][Modifica], &QPushButton::clicked, this, [this, page] {
        if (m_controller.modify(page) && page == Page::Generali)
            m_fields.value(QStringLiteral("RAGIONE"))->setFocus(Qt::OtherFocusReason);
    });
    connect(m_buttons[page][Ok], &QPushButton::clicked, this, [this, page] {
        // The controller's ok runs only if the binder's commit succeeds.
        if (m_binder->commit())
            m_controller.ok(page);
    });
    connect(m_buttons[page][Annulla], &QPushButton::clicked, this, [this, page] { m_controller.cancel(page); });
    // Esci goes through close(), so the mayClose check in closeEvent applies.
    connect(m_buttons[page][Esci], &QPushButton::clicked, this, &QDialog::close);
    return row;
}

void TImpostazioniForm::updateState()
{
    for (Page page : {Page::Generali, Page::Mail}) {
        m_buttons[page][Modifica]->setEnabled(m_controller.modifyEnabled(page));
        m_buttons[page][Ok]->setEnabled(m_controller.okEnabled(page));
        m_buttons[page][Annulla]->setEnabled(m_controller.cancelEnabled(page));
    }
    // The three general groups follow groupsEnabled, while the mail groups follow whether the mail
    // page's Annulla is enabled.
    m_heading->setEnabled(m_controller.groupsEnabled());
    m_other->setEnabled(m_controller.groupsEnabled());
    if (auto *fiscal = findChild<QGroupBox *>(QStringLiteral("FatturazioneElettronica")))
        fiscal->setEnabled(m_controller.groupsEnabled());
    for (QGroupBox *group : m_mailGroups)
        group->setEnabled(m_controller.cancelEnabled(Page::Mail));
}

void TImpostazioniForm::pageChanged(int index)
{
    // The revert below raises currentChanged again, and m_reverting makes that nested call return
    // here; staying on the same tab also does nothing.
    if (m_reverting || index == m_page)
        return;
    // Example: while editing on tab 0, the user clicks tab 1 and mayChangePage returns false; the
    // tab goes back to 0, and the title and m_page stay as they were.
    if (!m_controller.mayChangePage()) {
        m_reverting = true;
        m_pages->setCurrentIndex(m_page);
        m_reverting = false;
        return;
    }
    m_page = index;
    setWindowTitle(CompanySettingsController::captionFor(index));
}

bool TImpostazioniForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the line edits registered by addField are handled; any other object goes straight to
    // the base filter.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    const QString column = edit->objectName();
    switch (event->type()) {
    case QEvent::KeyPress: {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // One refused character drops the whole key press; keys with empty text, such as arrows,
        // always pass because the loop does not run.
        for (const QChar c : typed)
            if (!keyAllowed(column, c))
                return true; // dropped
        break;
    }
    case QEvent::KeyRelease:
        // Routes the release to the page that owns the edit.
        m_controller.keyReleased(m_pageOf.value(edit));
        break;
    case QEvent::FocusOut: {
        // m_checking stops a FocusOut raised while leaveField runs from starting a second check,
        // and m_closing skips checks while mayClose is deciding.
        if (m_checking || m_closing || !isChecked(column))
            break;
        // Going to "Annulla" or "Esci" must stay possible with a wrong value.
        const QWidget *next = QApplication::focusWidget();
        // focusWidget is the widget taking focus. Only the Generali page's buttons are exempt, and
        // all three checked fields are on that page.
        if (next == m_buttons[Page::Generali][Annulla] || next == m_buttons[Page::Generali][Esci])
            break;
        m_checking = true;
        m_controller.leaveField(column, edit->text());
        m_checking = false;
        break;
    }
    default:
        break;
    }
    // The events handled above are still passed to the base filter, so the edit goes on to receive
    // them normally.
    return QDialog::eventFilter(watched, event);
}

// Escape and any other reject go through close(), so mayClose can refuse.
void TImpostazioniForm::reject()
{
    close();
}

void TImpostazioniForm::closeEvent(QCloseEvent *event)
{
    // m_closing keeps any FocusOut raised during mayClose from running a field check.
    m_closing = true;
    const bool may = m_controller.mayClose();
    m_closing = false;
    if (!may) {
        event->ignore();
        return;
    }
    event->accept();
    // Calls QDialog::reject directly, because this class's reject calls close() and would re-enter
    // closeEvent.
    QDialog::reject();
}

} // namespace versatio::masterdata
