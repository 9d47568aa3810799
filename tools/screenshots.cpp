// Pictures of the windows a new user meets first, taken on a COPY of a demo
// database (the tool edits a quote line without saving it):
//   versatio_screenshots DIR OUTPUT_FOLDER [SUFFIX]
// Run it under Xvfb (xvfb-run -a -s "-screen 0 1600x1000x24") so that the
// windows are drawn as on a desktop. Writes, each with "-SUFFIX" when given:
//   customers-search.png   the customers' list after searching "acc"
//   translator-pairs.png   a translator's card with a language pair being chosen
//   quote-page.png         a quote line priced at 0,1080 a word
//   quote-print.pdf        the print of that quote (page 2 is the offer)
//   jobcards-list.png      the job cards' archive
//   quote-browse.png       the quote page while browsing (fields not open to typing)
//   quote-preview.png      the print preview of the quote
//   price-picker.png       a customer's price list in the rate picker
//   customer-card.png      a customer's card (payment term with its description)
//   settings-mail.png      the company settings' mail page
//   settings-general.png   the company settings' first page (tax regime, signer)
//   vatcode-card.png       a 0 % VAT code with its nature
//   vat-settlement.png     the VAT prints window with "Comunicazione IVA"
//   archive-documents.png  the document archive: every invoice, newest first
//   archive-search.png     the archive: one customer's invoices of a period
#include "ScreenshotSupport.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "accounting/books/TStampaIvaPeriodoForm.h"
#include "masterdata/codes/TFormCodeTables.h"
#include "invoicing/archive/TArchivioDocForm.h"
#include "masterdata/codes/TGetListinoForm.h"
#include "masterdata/codes/VatCodes.h"
#include "masterdata/codes/TImpostazioniForm.h"
#include "masterdata/parties/PartyFormKit.h"
#include "masterdata/parties/TClientiForm.h"
#include "masterdata/parties/TPersonForm.h"
#include "reports/Output.h"
#include "reports/PreviewWindow.h"
#include "sales/jobcards/TSchedeForm.h"
#include "sales/quotes/QuotePrint.h"
#include "sales/quotes/QuotesController.h"
#include "sales/quotes/TPreventiviForm.h"
#include "ui/DatasetModel.h"
#include "ui/Look.h"
#include "ui/Prompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cstdio>

using namespace versatio;
using tools::settle;

namespace {

QString g_folder;
QString g_suffix;

QString target(const QString &name, const QString &extension)
{
    return QDir(g_folder).filePath(name + (g_suffix.isEmpty() ? QString() : QLatin1Char('-') + g_suffix)
                                   + QLatin1Char('.') + extension);
}

void save(QWidget &w, const QString &name)
{
    tools::savePicture(w, target(name, QStringLiteral("png")));
}

// What the screen shows over the window, drop-downs included.
void saveScreen(QWidget &w, const QString &name)
{
    settle();
    const QString path = target(name, QStringLiteral("png"));
    const QRect r = w.frameGeometry();
    if (w.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(path))
        std::printf("%s\n", qPrintable(path));
}

QTableView *viewOver(QWidget &w, const db::Dataset &dataset)
{
    for (QTableView *v : w.findChildren<QTableView *>())
        if (auto *m = qobject_cast<ui::DatasetModel *>(v->model()); m && &m->dataset() == &dataset)
            return v;
    return nullptr;
}

void customers(app::TData &data, ui::Prompter &prompter)
{
    masterdata::TClientiForm form(data, prompter);
    form.resize(1100, 700);
    form.show();
    settle();
    masterdata::SearchPanel *search = form.searchPanel();
    for (QCheckBox *box : search->findChildren<QCheckBox *>())
        if (box->text() == QLatin1String("Rag. Sociale"))
            box->click();
    for (QLineEdit *e : search->findChildren<QLineEdit *>())
        if (e->isEnabled()) {
            e->setText(QStringLiteral("acc"));
            break;
        }
    search->searchButton()->click();
    save(form, QStringLiteral("customers-search"));
}

void translatorPairs(app::TData &data, ui::Prompter &prompter)
{
    masterdata::TTraduttoriForm form(data, prompter);
    form.resize(1200, 760);
    form.show();
    settle();
    masterdata::PersonRegisterController &c = form.controller();
    c.showCard();
    c.modify();
    c.addPair();
    settle();
    if (QTableView *pairs = viewOver(form, c.pairs())) {
        const QModelIndex cell = pairs->model()->index(c.pairs().currentRow(), 0);
        pairs->setCurrentIndex(cell);
        pairs->edit(cell);
        settle();
        if (auto *edit = qobject_cast<QLineEdit *>(pairs->indexWidget(cell)))
            edit->setText(QStringLiteral("inglese"));
        if (auto *list = qobject_cast<QComboBox *>(pairs->indexWidget(cell))) {
            // The languages offered: the drop-down is a window of its own, so the screen is taken.
            list->showPopup();
            settle();
            saveScreen(form, QStringLiteral("translator-pairs"));
            list->hidePopup();
            c.cancel();
            return;
        }
    }
    save(form, QStringLiteral("translator-pairs"));
    c.cancel();
}

void quote(app::TData &data, ui::Prompter &prompter)
{
    sales::TPreventiviForm form(data, prompter, {});
    form.resize(1400, 900);
    form.show();
    settle();
    sales::QuotesController &c = form.controller();
    db::Dataset &h = c.header();
    db::Dataset &lines = c.lines();
    // The first quote with a translation line.
    for (int row = 0; h.moveTo(row); ++row) {
        if (lines.isOpen() && !lines.isEmpty()
            && lines.value(0, QStringLiteral("TIPO")).toString() == QLatin1String("Traduzione"))
            break;
    }
    form.pages()->setCurrentIndex(1);
    save(form, QStringLiteral("quote-browse"));
    c.modify();
    lines.first();
    lines.edit();
    lines.setValue(QStringLiteral("TARIFFA"), db::Value(Money::fromRaw(1080)));
    lines.setValue(QStringLiteral("QUANTITA"), db::Value(Money(10000)));
    lines.post();
    save(form, QStringLiteral("quote-page"));
    QString error;
    const QString pdf = target(QStringLiteral("quote-print"), QStringLiteral("pdf"));
    if (reports::writePdf(sales::quoteDocument(sales::quotePrintData(data)), pdf, &error))
        std::printf("%s\n", qPrintable(pdf));
    else
        std::fprintf(stderr, "PDF non scritto: %s\n", qPrintable(error));
    reports::PreviewWindow preview(sales::quoteDocument(sales::quotePrintData(data)), &form);
    preview.show();
    preview.nextPage();
    save(preview, QStringLiteral("quote-preview"));
    c.cancel();
}

void priceListAndCard(app::TData &data, ui::Prompter &prompter)
{
    masterdata::TClientiForm form(data, prompter);
    form.resize(1100, 720);
    form.show();
    settle();
    db::Dataset &customers = form.controller().clienti();
    // A customer with a payment term and a price list.
    db::Statement priced(data.transaction(QStringLiteral("ClientiTR")),
                         QStringLiteral("SELECT FIRST 1 L.IDCLIENTE FROM LISTINOCLIENTI L JOIN CLIENTI C ON "
                                        "C.IDCLIENTE = L.IDCLIENTE WHERE C.CODICEPAGAMENTO <> 'NESSUNO'"));
    customers.fetchAll();
    customers.locate(QStringLiteral("IDCLIENTE"), priced.scalar());
    form.controller().showCard();
    save(form, QStringLiteral("customer-card"));
    masterdata::TGetListinoForm picker(data, static_cast<int>(customers.value(QStringLiteral("IDCLIENTE")).toInt()), &form);
    picker.show();
    save(picker, QStringLiteral("price-picker"));
}

void mailSettings(app::TData &data, ui::Prompter &prompter)
{
    masterdata::TImpostazioniForm form(data, prompter);
    form.show();
    if (auto *pages = form.findChild<QTabWidget *>())
        pages->setCurrentIndex(1);
    save(form, QStringLiteral("settings-mail"));
}

void electronicInvoiceData(app::TData &data, ui::Prompter &prompter)
{
    {
        masterdata::TImpostazioniForm form(data, prompter);
        form.show();
        save(form, QStringLiteral("settings-general"));
    }
    {
        masterdata::TCodiciIvaForm form(data, prompter);
        form.show();
        settle();
        form.table().codes().fetchAll();
        form.table().codes().locate(QStringLiteral("CODICEIVA"), QStringLiteral("NI7TER"));
        save(form, QStringLiteral("vatcode-card"));
    }
    accounting::TStampaIvaPeriodoForm form(data.database(), prompter);
    form.resize(700, 300);
    form.show();
    form.DaData->setText(QStringLiteral("01/01/25"));
    form.AData->setText(QStringLiteral("31/03/25"));
    save(form, QStringLiteral("vat-settlement"));
}

void jobCards(app::TData &data, ui::Prompter &prompter)
{
    sales::TSchedeForm form(data, prompter);
    form.resize(1400, 800);
    form.show();
    save(form, QStringLiteral("jobcards-list"));
}

void documentArchive(app::TData &data, ui::Prompter &prompter)
{
    invoicing::TArchivioDocForm form(data, prompter, {});
    form.resize(1400, 800);
    form.show();
    save(form, QStringLiteral("archive-documents"));
    // One customer's invoices of a period: both criteria on, their fields white.
    form.dateCriterion()->click();
    form.DataIniziale()->setText(QStringLiteral("01/01/26"));
    form.DataFinale()->setText(QStringLiteral("30/11/26"));
    form.customerCriterion()->click();
    form.Cerca();
    save(form, QStringLiteral("archive-search"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setPalette(ui::programPalette(QApplication::palette()));
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "Uso: %s CARTELLA_DEMO CARTELLA_IMMAGINI [SUFFISSO]\n", argv[0]);
        return 2;
    }
    const std::optional<db::ConnectionSettings> settings = tools::demoDatabase(args.at(1));
    if (!settings)
        return 1;
    g_folder = args.at(2);
    g_suffix = args.size() > 3 ? args.at(3) : QString();
    QDir().mkpath(g_folder);

    app::TData data(*settings);
    data.connectDatabase();
    tools::ConsolePrompter prompter;
    customers(data, prompter);
    translatorPairs(data, prompter);
    quote(data, prompter);
    jobCards(data, prompter);
    priceListAndCard(data, prompter);
    mailSettings(data, prompter);
    electronicInvoiceData(data, prompter);
    documentArchive(data, prompter);
    return 0;
}
