#pragma once

// Generated text of the kind people type, paste or mistype into amount, date
// and code fields: random bytes, huge digit runs, runs of separators and
// signs, digits of other scripts, control characters, and near misses of
// well-formed amounts and dates. For randomized tests of the parsers and key
// filters; the same seed gives the same inputs.
//
//   TypedInputs inputs;                       // seed and count from the environment
//   for (int i = 0; i < inputs.count(); ++i) check(inputs.next());
//
// VERSATIO_FUZZ_INPUTS sets how many inputs a test runs (the suite keeps a
// small number; a bench-sized run passes a million or more), and
// VERSATIO_FUZZ_SEED the seed, so that a failure can be replayed.

#include <QString>

#include <random>

namespace versatio::test {

class TypedInputs {
public:
    static int defaultCount() { return 20000; }

    TypedInputs()
        : m_count(qEnvironmentVariableIntValue("VERSATIO_FUZZ_INPUTS") > 0
                      ? qEnvironmentVariableIntValue("VERSATIO_FUZZ_INPUTS")
                      : defaultCount()),
          m_seed(qEnvironmentVariableIsSet("VERSATIO_FUZZ_SEED")
                     ? static_cast<unsigned>(qEnvironmentVariableIntValue("VERSATIO_FUZZ_SEED"))
                     : 20261213u),
          m_random(m_seed)
    {
    }

    int count() const { return m_count; }
    unsigned seed() const { return m_seed; }

    QString next()
    {
        switch (pick(8)) {
        case 0:
            return randomBytes();
        case 1:
            return hugeDigitRun();
        case 2:
            return fromAlphabet(QStringLiteral("0123456789.,.,.,  +-"), 1 + pick(60));
        case 3:
            return fromAlphabet(QStringLiteral("+-+-0123456789,./"), 1 + pick(8));
        case 4:
            return foreignDigits();
        case 5:
            return controlsAndHalves();
        case 6:
            return mutated(wellFormedAmount());
        default:
            return mutated(wellFormedDate());
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QString randomBytes()
    {
        QByteArray bytes;
        const int n = pick(41);
        for (int i = 0; i < n; ++i)
            bytes.append(static_cast<char>(pick(256)));
        return pick(2) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    }

    QString hugeDigitRun()
    {
        QString s = pick(3) == 0 ? QStringLiteral("-") : QString();
        const int n = 15 + pick(400);
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + pick(10));
        if (pick(2))
            s.insert(pick(static_cast<int>(s.size()) + 1), pick(2) ? u',' : u'.');
        return s;
    }

    QString fromAlphabet(const QString &alphabet, int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += alphabet.at(pick(static_cast<int>(alphabet.size())));
        return s;
    }

    // Arabic-Indic, Devanagari, full-width and superscript digits, mixed with
    // ASCII digits and separators: they are digits to QChar::isDigit().
    QString foreignDigits()
    {
        static const char16_t zeros[] = {0x0660, 0x06F0, 0x0966, 0xFF10};
        QString s;
        const int n = 1 + pick(12);
        for (int i = 0; i < n; ++i) {
            switch (pick(4)) {
            case 0:
                s += QChar(u'0' + pick(10));
                break;
            case 1:
                s += QStringLiteral(".,/- ").at(pick(5));
                break;
            case 2:
                s += QChar(0x00B2 + pick(2));   // superscript two and three
                break;
            default: {
                const char16_t zero = zeros[pick(4)];
                s += QChar(static_cast<char16_t>(zero + pick(10)));
            }
            }
        }
        return s;
    }

    QString controlsAndHalves()
    {
        QString s;
        const int n = 1 + pick(10);
        for (int i = 0; i < n; ++i) {
            switch (pick(5)) {
            case 0:
                s += QChar(static_cast<char16_t>(pick(32)));   // NUL, tabs, line ends
                break;
            case 1:
                s += QChar(static_cast<char16_t>(0xD800 + pick(0x800)));   // a lone surrogate half
                break;
            case 2:
                s += QChar(0x00A0);   // no-break space
                break;
            case 3:
                s += QChar(0x202F);   // narrow no-break space (a thousands separator elsewhere)
                break;
            default:
                s += QChar(u'0' + pick(10));
            }
        }
        return s;
    }

    QString wellFormedAmount()
    {
        QString units = QString::number(pick(1000000));
        if (pick(2)) {
            QString grouped;
            for (int i = 0; i < units.size(); ++i) {
                if (i > 0 && (units.size() - i) % 3 == 0)
                    grouped += u'.';
                grouped += units.at(i);
            }
            units = grouped;
        }
        QString s = (pick(4) == 0 ? QStringLiteral("-") : QString()) + units;
        if (pick(2))
            s += u',' + QString::number(pick(10000)).rightJustified(1 + pick(4), u'0').left(4);
        return s;
    }

    QString wellFormedDate()
    {
        return QStringLiteral("%1/%2/%3")
            .arg(1 + pick(31))
            .arg(1 + pick(12), 2, 10, QLatin1Char('0'))
            .arg(pick(2) ? QString::number(pick(100)).rightJustified(2, u'0') : QString::number(1900 + pick(200)));
    }

    // One to three random edits: a character inserted, dropped or replaced.
    QString mutated(QString s)
    {
        static const QString noise = QStringLiteral("0123456789.,/-+ _x\u00A0\u0663");
        const int edits = pick(4);
        for (int i = 0; i < edits; ++i) {
            const int at = pick(static_cast<int>(s.size()) + 1);
            switch (pick(3)) {
            case 0:
                s.insert(at, noise.at(pick(static_cast<int>(noise.size()))));
                break;
            case 1:
                if (at < s.size())
                    s.remove(at, 1);
                break;
            default:
                if (at < s.size())
                    s[at] = noise.at(pick(static_cast<int>(noise.size())));
            }
        }
        return s;
    }

    int m_count;
    unsigned m_seed;
    std::mt19937 m_random;
};

} // namespace versatio::test
