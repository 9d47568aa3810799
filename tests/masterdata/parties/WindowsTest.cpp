/*
 * Drives the parties windows through their widgets, as a user would, on the fixture's database.
 * Each test builds one form, clicks its buttons and types into its fields, then checks titles,
 * enabled and hidden states, the status line and the dataset behind the form. snapshot saves a
 * picture of a form only when VERSATIO_SCREENSHOTS is set, so normal runs show no window for it.
 */
#include "PartiesFixture.h"

#include "masterdata/parties/PartyFormKit.h"
#include "masterdata/parties/TClientiForm.h"
#include "masterdata/parties/TFornitoriForm.h"
#include "masterdata/parties/TPersonForm.h"
#include "masterdata/parties/SubAccountRule.h"
#include "ui/LookupComboBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::masterdata;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of each window for a look.
void snapshot(QWidget &w, const char *name)
{
    const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
    // With no folder set, nothing is shown or written.
    if (folder.isEmpty())
        return;
    w.show();
    w.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

class PartyWindowsTest : public test::PartiesTest {};

TEST_F(PartyWindowsTest, CustomersWindowSwitchesPagesButtonsAndShowsAFailedSave)
{
    TClientiForm form(data(), prompter);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Anagrafica Clienti - Archivio"));
    EXPECT_TRUE(form.searchPanel()->fullList()->isChecked());
    snapshot(form, "clienti-archivio");

    // A criterion ticked enables its field and unticks the full list.
    auto *name = qobject_cast<QLineEdit *>(form.searchPanel()->findChildren<QLineEdit *>().value(0));
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->isEnabled());
    // The second check box is the one tied to the first line edit; ticking it enables the edit and
    // clears the full-list box.
    form.searchPanel()->findChildren<QCheckBox *>().value(1)->setChecked(true);
    EXPECT_TRUE(name->isEnabled());
    EXPECT_FALSE(form.searchPanel()->fullList()->isChecked());
    form.searchPanel()->fullList()->click();
    EXPECT_FALSE(name->isEnabled());

    form.button(QStringLiteral("Nuovo"))->click();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Anagrafica Clienti - Dati Principali"));
    EXPECT_FALSE(form.button(QStringLiteral("Salva"))->isHidden());
    EXPECT_TRUE(form.button(QStringLiteral("Nuovo"))->isHidden());
    // The price list button stays disabled for a new customer.
    EXPECT_FALSE(form.button(QStringLiteral("Listino"))->isEnabled());
    auto *code = qobject_cast<QLineEdit *>(form.fieldWidget(QStringLiteral("CODICECLIENTE")));
    auto *number = qobject_cast<QLineEdit *>(form.fieldWidget(QStringLiteral("CODICENUMERICO")));
    auto *company = qobject_cast<QLineEdit *>(form.fieldWidget(QStringLiteral("RAGIONE")));
    EXPECT_FALSE(code->isReadOnly());
    QTest::keyClicks(code, QStringLiteral("ab"));
    QTest::keyClicks(number, QStringLiteral("01"));
    QTest::keyClicks(company, QStringLiteral("taken"));
    // The new record already holds its key before saving, so the clashing sub-account can be built
    // from it.
    const qint64 id = form.controller().clienti().value(QStringLiteral("IDCLIENTE")).toInt();
    // The code is built from the upper-case name because the form stores the typed text in upper
    // case, as the next check shows; this row is there so the save is expected to fail.
    exec(QStringLiteral("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO) VALUES ('%1', '01')")
             .arg(subAccountCode(QStringLiteral("TAKEN"), id)));
    form.button(QStringLiteral("Salva"))->click();
    EXPECT_EQ(form.controller().clienti().value(QStringLiteral("RAGIONE")).toString(), QStringLiteral("TAKEN"));
    // After the failed save the form stays in editing with the typed values, and the status line
    // reports the failure.
    EXPECT_TRUE(form.controller().clienti().isEditing());
    EXPECT_TRUE(form.statusLine()->text().startsWith(QStringLiteral("Salvataggio non riuscito")));
    snapshot(form, "clienti-scheda-errore");
    form.reject(); // refused while editing
    EXPECT_EQ(prompter.last().text, QStringLiteral("Salvare o annulla le modifiche apportate!"));
    form.button(QStringLiteral("Annulla"))->click();
    EXPECT_TRUE(form.button(QStringLiteral("Salva"))->isHidden());
    // Cancelling hides the save button again and clears the failure from the status line.
    EXPECT_TRUE(form.statusLine()->text().isEmpty());
}

TEST_F(PartyWindowsTest, AnEmptySearchSaysSoAndTypedCaseDoesNotMatter)
{
    exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE) "
         "VALUES ('ACC', '01', 2001, 'Acciai Rossi S.r.l.')");
    TClientiForm form(data(), prompter);
    // The form is shown so that isVisible on the note reflects whether the note itself is shown or
    // hidden.
    form.show();
    // The note is a child of the list's viewport, found by object name, and is shown only when a
    // search returns no rows.
    QLabel *note = form.list()->viewport()->findChild<QLabel *>(QStringLiteral("NessunRisultato"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Nessun risultato"));
    EXPECT_FALSE(note->isVisible());
    form.searchPanel()->findChildren<QCheckBox *>().value(1)->setChecked(true);   // "Rag. Sociale"
    auto *name = form.searchPanel()->findChildren<QLineEdit *>().value(0);
    // Lower-case "acc" finds "Acciai Rossi S.r.l.", so the match ignores case.
    QTest::keyClicks(name, QStringLiteral("acc"));
    form.searchPanel()->searchButton()->click();
    EXPECT_EQ(form.list()->model()->rowCount(), 1);
    EXPECT_FALSE(note->isVisible());
    name->setText(QStringLiteral("nessuno così"));
    form.searchPanel()->searchButton()->click();
    EXPECT_EQ(form.list()->model()->rowCount(), 0);
    EXPECT_TRUE(note->isVisible());
    // Going back to the full list hides the note again.
    form.searchPanel()->fullList()->click();
    form.searchPanel()->searchButton()->click();
    EXPECT_FALSE(note->isVisible());
}

TEST_F(PartyWindowsTest, TranslatorsWindowCountsRowsAndLocksDetailButtonsWhileBrowsing)
{
    exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, ATTIVO) VALUES (1, 'BIANCHI', 'ANNA', 'SI')");
    exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, ATTIVO) VALUES (2, 'VERDI', 'LUCA', 'NO')");
    TTraduttoriForm form(data(), prompter);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Anagrafica Traduttori"));
    // The counter shows the current row against the total, e.g. 1 of 2 right after opening.
    EXPECT_EQ(form.counter()->text(), QStringLiteral("Record: 1 / 2"));
    form.controller().persons().next();
    EXPECT_EQ(form.counter()->text(), QStringLiteral("Record: 2 / 2"));
    snapshot(form, "traduttori-lista");
    // Language buttons are locked while browsing and unlock with Modifica, together with the
    // detail fields.
    EXPECT_FALSE(form.button(QStringLiteral("AddLingua"))->isEnabled());
    form.button(QStringLiteral("Modifica"))->click();
    EXPECT_TRUE(form.button(QStringLiteral("AddLingua"))->isEnabled());
    EXPECT_FALSE(qobject_cast<QLineEdit *>(form.fieldWidget(QStringLiteral("NAZIONE2")))->isReadOnly());
    snapshot(form, "traduttori-scheda");
    form.button(QStringLiteral("Annulla"))->click();
    form.button(QStringLiteral("Nuovo"))->click();
    EXPECT_FALSE(form.button(QStringLiteral("AggiungiTariffa"))->isEnabled()); // rates wait for the first save
    form.button(QStringLiteral("Annulla"))->click();
}

// button and fieldWidget return null for controls this window lacks.
TEST_F(PartyWindowsTest, DesignersWindowHasNoCounterPrintOrLanguages)
{
    TGraficiForm form(data(), prompter);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Anagrafica Grafici"));
    EXPECT_EQ(form.button(QStringLiteral("Stampa")), nullptr);
    EXPECT_EQ(form.button(QStringLiteral("AddLingua")), nullptr);
    EXPECT_EQ(form.fieldWidget(QStringLiteral("ATTIVO")), nullptr);
    snapshot(form, "grafici-lista");
}

TEST_F(PartyWindowsTest, SuppliersDropDownIsDetachedAndDisabledWhileEditing)
{
    TFornitoriForm form(data(), prompter);
    EXPECT_FALSE(form.chooser()->currentText().isEmpty()); // the agency, supplier 1
    form.button(QStringLiteral("Nuovo"))->click();
    // While a new supplier is typed the drop-down is disabled and blank, and Esci is hidden.
    EXPECT_FALSE(form.chooser()->isEnabled());
    EXPECT_TRUE(form.chooser()->currentText().isEmpty());
    EXPECT_TRUE(form.button(QStringLiteral("Esci"))->isHidden());
    snapshot(form, "fornitori-nuovo");
    form.button(QStringLiteral("Annulla"))->click();
    // Cancelling re-enables the drop-down and shows a supplier again.
    EXPECT_TRUE(form.chooser()->isEnabled());
    EXPECT_FALSE(form.chooser()->currentText().isEmpty());
}

} // namespace
