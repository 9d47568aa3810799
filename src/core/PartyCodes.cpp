/*
 * Builds and checks Italian party identifiers: ledger sub-account codes from a name and a key, VAT
 * number check digits, and personal tax codes. fiscalCode assembles fifteen characters and appends
 * the letter from fiscalCodeCheckCharacter, which isValidFiscalCode reuses. In the same way,
 * isValidVatNumber recomputes vatNumberCheckDigit over the first ten digits. The builders throw
 * std::invalid_argument on unusable input, while the validators return false.
 */
#include "core/PartyCodes.h"

#include <stdexcept>

namespace versatio {

QString subAccountCode(const QString &name, qint64 key)
{
    if (key < 0)
        throw std::invalid_argument("chiave negativa per il codice del sottoconto");
    const QString digits = QString::number(key);
    QString base;
    for (const QChar c : name)
        if (!c.isSpace())
            base += c;
    // The name keeps at most 7 characters and at most 10 minus the key's digit count. Key 12345
    // leaves 5, and a key of ten or more digits leaves none, so the code is just the key.
    const qsizetype room = std::max<qsizetype>(0, 10 - digits.size());
    base = base.left(std::min<qsizetype>(7, room));
    // Zeros fill the gap until the name and key reach 10 characters: ("D'Amico", 5) pads D'Amico
    // with two zeros before the 5.
    while (base.size() + digits.size() <= 9)
        base += QLatin1Char('0');
    base += digits;
    // The apostrophe swap comes after the length work and replaces one character with one, so the
    // length stays the same.
    base.replace(QLatin1Char('\''), QLatin1Char('-'));
    return base;
}

int vatNumberCheckDigit(const QString &firstTenDigits)
{
    if (firstTenDigits.size() != 10)
        throw std::invalid_argument("servono 10 cifre per il controllo della partita IVA");
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = firstTenDigits.at(i);
        if (!c.isDigit())
            throw std::invalid_argument("la partita IVA contiene caratteri non numerici");
        int d = c.digitValue();
        if (i % 2 == 1) {   // second, fourth, ... digit: doubled, digits summed
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    // A sum of 23 gives (10 - 3) % 10 = 7; a sum ending in 0 gives 0 rather than 10.
    return (10 - sum % 10) % 10;
}

bool isValidVatNumber(const QString &vatNumber)
{
    if (vatNumber.size() != 11)
        return false;
    for (const QChar c : vatNumber)
        if (!c.isDigit())
            return false;
    return vatNumberCheckDigit(vatNumber.left(10)) == vatNumber.at(10).digitValue();
}

namespace {

bool isVowel(QChar c)
{
    return QStringLiteral("AEIOU").contains(c);
}

// The letters of a name in upper case, without accents, blanks or apostrophes.
QString lettersOf(const QString &text)
{
    QString out;
    // Decomposing into NFD splits accents into combining marks, which the A-Z filter then drops,
    // so È counts as E; apostrophes, blanks and digits drop the same way.
    for (const QChar c : text.normalized(QString::NormalizationForm_D).toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            out += c;
    return out;
}

QString consonantsThenVowels(const QString &letters)
{
    QString consonants, vowels;
    for (const QChar c : letters)
        (isVowel(c) ? vowels : consonants) += c;
    return consonants + vowels;
}

QString threeLetters(QString s)
{
    // Short names are padded with X: the surname Fo gives FO, then FOX.
    while (s.size() < 3)
        s += QLatin1Char('X');
    return s.left(3);
}

} // namespace

QString fiscalCode(const QString &surname, const QString &name, QDate birth, bool female,
                   const QString &municipalityCode)
{
    if (!birth.isValid() || municipalityCode.size() != 4)
        throw std::invalid_argument("dati insufficienti per il codice fiscale");
    QString code = threeLetters(consonantsThenVowels(lettersOf(surname)));

    const QString nameLetters = lettersOf(name);
    QString nameConsonants;
    for (const QChar c : nameLetters)
        if (!isVowel(c))
            nameConsonants += c;
    // A first name with four or more consonants uses the first, third and fourth.
    if (nameConsonants.size() >= 4)
        code += QString(nameConsonants.at(0)) + nameConsonants.at(2) + nameConsonants.at(3);
    else
        code += threeLetters(consonantsThenVowels(nameLetters));

    static const char months[] = "ABCDEHLMPRST";
    // Two-digit year: 1985 gives 85 and 2003 gives 03.
    code += QStringLiteral("%1").arg(birth.year() % 100, 2, 10, QLatin1Char('0'));
    // The month picks its letter by position in the twelve-letter string, January first.
    code += QLatin1Char(months[birth.month() - 1]);
    // The day is written in two digits, plus 40 for women, so the 5th becomes 45.
    code += QStringLiteral("%1").arg(birth.day() + (female ? 40 : 0), 2, 10, QLatin1Char('0'));
    code += municipalityCode.toUpper();
    code += fiscalCodeCheckCharacter(code);
    return code;
}

QChar fiscalCodeCheckCharacter(const QString &firstFifteen)
{
    if (firstFifteen.size() != 15)
        throw std::invalid_argument("servono 15 caratteri per il controllo del codice fiscale");
    // Values of the characters in odd positions (1st, 3rd, ...), for 0-9 and A-Z alike.
    static const int odd[26] = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        // Lower-case input is accepted here; a digit's value or a letter's alphabet position
        // becomes the index.
        const QChar c = firstFifteen.at(i).toUpper();
        int index;
        if (c.isDigit())
            index = c.digitValue();
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            index = c.unicode() - 'A';
        else
            throw std::invalid_argument("carattere non valido nel codice fiscale");
        // i is zero-based, so even i are the odd positions that go through the table; the others
        // add the index itself.
        sum += i % 2 == 0 ? odd[index] : index;
    }
    return QLatin1Char(static_cast<char>('A' + sum % 26));
}

bool isValidFiscalCode(const QString &code)
{
    if (code.size() != 16)
        return false;
    try {
        // The sixteenth character is compared as given, so a lower-case check letter fails. Bad
        // characters in the first fifteen turn the exception into false.
        return fiscalCodeCheckCharacter(code.left(15)) == code.at(15);
    } catch (const std::invalid_argument &) {
        return false;
    }
}

} // namespace versatio
