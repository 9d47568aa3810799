/*
 * Reads the company heading from PRIVATO and draws it as a four-line block at the top of a books
 * page. Loading needs an open transaction.
 */
#include "accounting/books/BooksCompany.h"

#include "db/Statement.h"
#include "reports/Report.h"

namespace versatio::accounting {

BooksCompany loadBooksCompany(db::Transaction &transaction)
{
    BooksCompany c;
    db::Statement s(transaction, QStringLiteral("SELECT RAGIONE, INDIRIZZO, CITTA, PROV, PIVA FROM PRIVATO"));
    s.execute();
    // Only the first row is used. With no row every field stays empty, and the block prints empty
    // lines and a bare "P.IVA: ".
    if (s.next()) {
        c.ragione = s.value(0).toString();
        c.indirizzo = s.value(1).toString();
        c.citta = s.value(2).toString();
        c.prov = s.value(3).toString();
        c.piva = s.value(4).toString();
        s.closeCursor();
    }
    return c;
}

double drawCompanyBlock(reports::Band &band, const BooksCompany &company, double width)
{
    using reports::TextStyle;
    const TextStyle plain = TextStyle{}.size(8).noWrap();
    band.text(0, 0, width, 5, company.ragione, plain.bold().size(10));
    band.text(0, 5, width, 4, company.indirizzo, plain);
    QString town = company.citta;
    // A town "Milano" with province "MI" gives "Milano (MI)"; an empty province adds nothing.
    if (!company.prov.isEmpty())
        town += QStringLiteral(" (%1)").arg(company.prov);
    band.text(0, 9, width, 4, town, plain);
    band.text(0, 13, width, 4, QStringLiteral("P.IVA: ") + company.piva, plain);
    // The last line ends at 17 mm (13 + 4), so 17.5 leaves half a millimetre before whatever the
    // caller draws next.
    return 17.5;
}

} // namespace versatio::accounting
