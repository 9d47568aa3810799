/*
 * Turns the list input into fixed-length text records: a header, the customer and supplier detail
 * records, a totals record, and a trailer that repeats the header under type "9". writeRegister
 * walks the rows sorted by subject and gathers each subject's amounts into four category slots. It
 * pours code-plus-value fields into DetailRecords, which packs them into records of at most
 * kFieldsPerRecord fields. Every record passes through closed(), which pads it and ends it in "A".
 * bytes() joins the records with CR LF.
 */
#include "accounting/lists/ListFileWriter.h"

#include <array>

namespace versatio::accounting {

namespace {

// The field codes of one register, in the order of the Part's table.
struct RegisterCodes {
    QChar recordType;
    const char *progressive;
    const char *vatNumber;
    const char *taxable;
    const char *vat;
    const char *nonTaxable;
    const char *exempt;
};

constexpr RegisterCodes kCustomerCodes{u'1', "CL001001", "CL003001", "CL004001", "CL004002", "CL005001", "CL006001"};
constexpr RegisterCodes kSupplierCodes{u'2', "FR001001", "FR003001", "FR004001", "FR004002", "FR006001", "FR007001"};

// The totals record is "3", two 8-digit counts and 22 amounts of 20 characters: 1 + 8 + 8 + 22 ×
// 20 = 457 characters before padding.
constexpr int kTotalFields = 22;
constexpr int kTotalWidth = 20;

// Plain ASCII: accents are dropped ("Città" -> "Citta"), anything else
// outside ASCII becomes a blank.
QString ascii(const QString &text)
{
    QString out;
    // NFD splits "à" into "a" plus a combining mark. The mark is non-spacing and dropped, leaving
    // "a".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out += (c.unicode() >= 0x20 && c.unicode() < 0x7f) ? c : QLatin1Char(' ');
    }
    return out;
}

// `text` left-aligned in exactly `width` characters (cut when longer).
QString left(const QString &text, int width)
{
    // Converting to ASCII before cutting means the width counts the characters actually written;
    // for example, left("Città", 8) gives "Citta" plus three blanks.
    return ascii(text).left(width).leftJustified(width, QLatin1Char(' '));
}

QString wholeEuros(Money amount)
{
    return QString::number(amount.rounded(0).units());
}

// Closes a record: blanks up to the last position, which holds "A".
QString closed(QString record)
{
    // leftJustified does not truncate, so content must stay within kRecordLength - 1 characters. A
    // full detail record holds 1 + 70 × 24 = 1681.
    return record.leftJustified(kRecordLength - 1, QLatin1Char(' ')) + QLatin1Char('A');
}

// The detail records of one register; a record is written once it holds a
// field, and closed when it reaches kFieldsPerRecord fields.
class DetailRecords {
public:
    DetailRecords(QChar type, QStringList &out) : m_type(type), m_out(out) {}

    void add(const char *code, const QString &value)
    {
        // A full record is written before the new field starts the next one, so the final flush()
        // is needed for the last record.
        if (m_fields == kFieldsPerRecord)
            flush();
        m_record += QString::fromLatin1(code) + value;
        ++m_fields;
    }
    void flush()
    {
        // An empty record writes nothing, so flushing after a register with no written subject
        // adds no record.
        if (m_fields > 0)
            m_out << closed(m_type + m_record);
        m_record.clear();
        m_fields = 0;
    }

private:
    QChar m_type;
    QStringList &m_out;
    QString m_record;
    int m_fields = 0;
};

ListTotals writeRegister(const std::vector<ListFileRow> &rows, const VatCategories &categories,
                         const RegisterCodes &codes, QStringList &out)
{
    ListTotals totals;
    DetailRecords records(codes.recordType, out);
    // The amounts of the subject being read, per category.
    std::array<Money, 4> amounts{};
    // Writes the positive category sums in the order taxable, VAT, non-taxable, exempt, adds them
    // to the register totals, and clears the slots for the next subject.
    const auto writeAmounts = [&] {
        const char *fieldCodes[] = {codes.taxable, codes.vat, codes.nonTaxable, codes.exempt};
        Money *sums[] = {&totals.taxable, &totals.vat, &totals.nonTaxable, &totals.exempt};
        for (size_t i = 0; i < amounts.size(); ++i) {
            if (amounts[i] > Money()) {
                records.add(fieldCodes[i], wholeEuros(amounts[i]).rightJustified(16, QLatin1Char(' ')));
                *sums[i] += amounts[i];
            }
        }
        amounts = {};
    };
    const ListFileRow *previous = nullptr;
    for (const ListFileRow &row : rows) {
        // A skipped row neither counts a subject nor moves `previous`, so the subject comparison
        // is made against the last written row.
        if (row.df.size() >= 12)
            continue;
        // A new subject first writes the previous subject's amounts, then its own progressive
        // number and VAT number. For example, the third subject gets "0000000000000003".
        if (!previous || row.codiceSoggetto != previous->codiceSoggetto) {
            if (previous)
                writeAmounts();
            ++totals.subjects;
            records.add(codes.progressive, QString::number(totals.subjects).rightJustified(16, QLatin1Char('0')));
            records.add(codes.vatNumber, left(row.df, 16));
        }
        previous = &row;
        // Each row is rounded before adding. Two rows of 10.40 give 10 + 10 = 20, where their
        // unrounded sum of 20.80 would give 21.
        const Money taxable = row.totImponibile.rounded(0);
        switch (categories.of(row.codiceIva)) {
        case ListCategory::Taxable:
            amounts[0] += taxable;
            amounts[1] += row.totIva.rounded(0);
            break;
        case ListCategory::NonTaxable:
            amounts[2] += taxable;
            break;
        case ListCategory::Exempt:
            amounts[3] += taxable;
            break;
        case ListCategory::None:
            // A subject whose codes are all None still gets its progressive and VAT number fields,
            // but no amounts.
            break;
        }
    }
    if (previous)
        writeAmounts();
    records.flush();
    return totals;
}

QString totalsRecord(const ListTotals &c, const ListTotals &s)
{
    const Money zero;
    // The customer totals fill slots 1–4 and the supplier totals slots 11, 12, 14 and 15; every
    // other slot is written as zero.
    const Money fields[kTotalFields] = {c.taxable, c.vat, c.nonTaxable, c.exempt, zero, zero, zero, zero, zero, zero,
                                        s.taxable, s.vat, zero, s.nonTaxable, s.exempt, zero, zero, zero, zero, zero,
                                        zero, zero};
    QString record = QStringLiteral("3") + QString::number(c.subjects).rightJustified(8, QLatin1Char('0'))
                     + QString::number(s.subjects).rightJustified(8, QLatin1Char('0'));
    for (const Money &amount : fields)
        record += wholeEuros(amount).rightJustified(kTotalWidth, QLatin1Char(' '));
    return closed(record);
}

} // namespace

void VatCategories::add(const QString &codiceIva, const QString &tipoListaCf)
{
    // Trimming lets "NI " match. The comparison is case-sensitive, and any other value stays None.
    const QString kind = tipoListaCf.trimmed();
    ListCategory category = ListCategory::None;
    if (kind == QLatin1String("I"))
        category = ListCategory::Taxable;
    else if (kind == QLatin1String("NI"))
        category = ListCategory::NonTaxable;
    else if (kind == QLatin1String("E"))
        category = ListCategory::Exempt;
    // A repeated code replaces its earlier category.
    m_categories.insert(codiceIva, category);
}

ListCategory VatCategories::of(const QString &codiceIva) const
{
    return m_categories.value(codiceIva, ListCategory::None);
}

QByteArray ListFile::bytes() const
{
    QByteArray out;
    out.reserve(records.size() * (kRecordLength + 2));
    for (const QString &record : records)
        out += record.toLatin1() + "\r\n";
    return out;
}

QString listHeaderText(const CompanyIdentity &company, int year)
{
    const QString vatNumber = company.partitaIva.trimmed();
    // The tax code is used only when the VAT number is blank.
    const QString identifier = vatNumber.isEmpty() ? company.codiceFiscale.trimmed() : vatNumber;
    QString h(kHeaderTextLength, QLatin1Char(' '));
    // Positions count from 1, as the supply's layout gives them.
    const auto put = [&h](int from, const QString &text) { h.replace(from - 1, text.size(), text); };
    put(1, QStringLiteral("0"));
    put(2, QStringLiteral("ECF00"));
    put(7, QStringLiteral("38"));
    put(9, left(identifier, 16));
    // Position 25 carries the identifier only when it has at most 11 characters; otherwise it
    // stays blank.
    put(25, left(identifier.size() <= 11 ? identifier : QString(), 11));
    put(88, QStringLiteral("00000000"));
    put(138, left(company.ragione, 70));
    put(208, left(company.citta, 40));
    put(248, left(company.provincia.trimmed(), 2));
    // The year is padded and cut to exactly four digits: 7 becomes "0007".
    put(266, QString::number(year).rightJustified(4, QLatin1Char('0')).right(4));
    put(270, QStringLiteral("00000000"));
    put(294, QStringLiteral("00000000000000"));
    return h;
}

ListFile writeListFile(const ListFileInput &input)
{
    ListFile file;
    const QString header = listHeaderText(input.company, input.year);
    file.records << closed(header);
    file.customers = writeRegister(input.customers, input.categories, kCustomerCodes, file.records);
    file.suppliers = writeRegister(input.suppliers, input.categories, kSupplierCodes, file.records);
    file.records << totalsRecord(file.customers, file.suppliers);
    // The trailer is the header text with its first character replaced by "9".
    file.records << closed(QStringLiteral("9") + header.mid(1));
    return file;
}

} // namespace versatio::accounting
