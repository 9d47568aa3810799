/*
 * Holds the fixed Italian word lists and records that the demo data is drawn from, each as a
 * constant array in an unnamed namespace, and hands each one out as a read-only span through its
 * own accessor. The arrays have static storage, so the spans never dangle and need no setup or
 * call order. Their sizes come from the arrays' extents, so adding or removing an entry changes
 * the span the caller sees with no other edit.
 */
#include "admin/DemoLists.h"

namespace versatio::admin::demo {

namespace {

// Each row fills City in field order: name, province abbreviation, postal code, cadastral code,
// VAT office code. The codes are stored as text so leading zeros survive, as in Roma's postal code
// "00185" and Torino's office "001"; turning any of them into a number would lose those zeros.
const City kCities[] = {
    {"Roma", "RM", "00185", "H501", "058"},        {"Milano", "MI", "20121", "F205", "015"},
    {"Napoli", "NA", "80133", "F839", "063"},      {"Torino", "TO", "10121", "L219", "001"},
    {"Palermo", "PA", "90133", "G273", "082"},     {"Genova", "GE", "16121", "D969", "010"},
    {"Bologna", "BO", "40121", "A944", "037"},     {"Firenze", "FI", "50123", "D612", "048"},
    {"Bari", "BA", "70121", "A662", "072"},        {"Catania", "CT", "95121", "C351", "087"},
    {"Venezia", "VE", "30121", "L736", "027"},     {"Verona", "VR", "37121", "L781", "023"},
    {"Messina", "ME", "98121", "F158", "083"},     {"Padova", "PD", "35121", "G224", "028"},
    {"Trieste", "TS", "34121", "L424", "032"},     {"Brescia", "BS", "25121", "B157", "017"},
    {"Parma", "PR", "43121", "G337", "034"},       {"Taranto", "TA", "74121", "L049", "073"},
    {"Prato", "PO", "59100", "G999", "100"},       {"Modena", "MO", "41121", "F257", "036"},
    {"Reggio Emilia", "RE", "42121", "H223", "035"}, {"Perugia", "PG", "06121", "G478", "054"},
    {"Livorno", "LI", "57123", "E625", "049"},     {"Ravenna", "RA", "48121", "H199", "039"},
    {"Cagliari", "CA", "09124", "B354", "092"},    {"Foggia", "FG", "71121", "D643", "071"},
    {"Rimini", "RN", "47921", "H294", "099"},      {"Salerno", "SA", "84121", "H703", "065"},
    {"Ferrara", "FE", "44121", "D548", "038"},     {"Sassari", "SS", "07100", "I452", "090"},
    {"Latina", "LT", "04100", "E472", "059"},      {"Monza", "MB", "20900", "F704", "015"},
    {"Bergamo", "BG", "24121", "A794", "016"},     {"Trento", "TN", "38122", "L378", "022"},
    {"Vicenza", "VI", "36100", "L840", "024"},     {"Bolzano", "BZ", "39100", "A952", "021"},
    {"Novara", "NO", "28100", "F952", "003"},      {"Piacenza", "PC", "29121", "G535", "033"},
    {"Ancona", "AN", "60121", "A271", "042"},      {"Udine", "UD", "33100", "L483", "030"},
    {"Lecce", "LE", "73100", "E506", "075"},       {"Pesaro", "PU", "61121", "G479", "041"},
    {"Como", "CO", "22100", "C933", "013"},        {"Varese", "VA", "21100", "L682", "012"},
    {"Treviso", "TV", "31100", "L407", "026"},     {"Pisa", "PI", "56121", "G702", "050"},
    {"Siena", "SI", "53100", "I726", "052"},       {"Arezzo", "AR", "52100", "A390", "051"},
    {"Lucca", "LU", "55100", "E715", "046"},       {"Reggio Calabria", "RC", "89121", "H224", "080"},
};

// Full rates per word (ten-thousandths of a euro) of the standard price list.
const Language kLanguages[] = {
    {"ITALIANO", "IT", 1000},  {"INGLESE", "EN", 1000},     {"FRANCESE", "FR", 1100},
    {"TEDESCO", "DE", 1200},   {"SPAGNOLO", "ES", 1000},    {"PORTOGHESE", "PT", 1200},
    {"OLANDESE", "NL", 1500},  {"RUSSO", "RU", 1500},       {"POLACCO", "PL", 1400},
    {"SVEDESE", "SV", 1700},   {"RUMENO", "RO", 1300},      {"GRECO", "EL", 1600},
    {"CINESE", "ZH", 1800},    {"GIAPPONESE", "JA", 2000},  {"ARABO", "AR", 1800},
};

// Male and female given names sit in separate arrays, served by maleNames() and femaleNames(), so
// the list a name is taken from is the only thing that ties it to a sex.
const char *const kMale[] = {
    "Marco", "Giuseppe", "Luca", "Andrea", "Francesco", "Alessandro", "Matteo", "Lorenzo", "Davide",
    "Stefano", "Paolo", "Roberto", "Giovanni", "Antonio", "Fabio", "Simone", "Massimo", "Riccardo",
    "Federico", "Claudio", "Enrico", "Daniele", "Alberto", "Filippo", "Pietro", "Tommaso", "Gabriele",
    "Emanuele", "Michele", "Vincenzo", "Salvatore", "Giorgio", "Nicola", "Carlo", "Mauro", "Sergio",
};

// Female given names; like the male list, every entry is plain ASCII with no accented letters.
const char *const kFemale[] = {
    "Giulia", "Francesca", "Chiara", "Sara", "Valentina", "Elena", "Martina", "Alessandra", "Federica",
    "Silvia", "Laura", "Paola", "Anna", "Maria", "Elisa", "Roberta", "Cristina", "Monica", "Barbara",
    "Simona", "Claudia", "Ilaria", "Serena", "Beatrice", "Alice", "Giorgia", "Camilla", "Veronica",
    "Daniela", "Marta", "Lucia", "Caterina", "Eleonora", "Irene", "Stefania", "Manuela",
};

// Surnames include multi-word forms (De Luca, De Santis) and apostrophes (D'Angelo, Dell'Acqua),
// so any text built from them must keep the spaces and escape the quote character wherever it ends
// up inside an SQL literal.
const char *const kSurnames[] = {
    "Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci", "Marino", "Greco",
    "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti",
    "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso", "Ferrara", "Galli", "Martini",
    "Leone", "Longo", "Gentile", "Martinelli", "Vitale", "Lombardo", "Serra", "Coppola", "De Santis",
    "D'Angelo", "Marchetti", "Parisi", "Villa", "Conte", "Ferraro", "Ferri", "Fabbri", "Bianco",
    "Marini", "Grasso", "Valentini", "Messina", "Sala", "De Angelis", "Gatti", "Pellegrini", "Palumbo",
    "Sanna", "Farina", "Rizzi", "Monti", "Cattaneo", "Morelli", "Amato", "Silvestri", "Mazza", "Testa",
    "Grassi", "Pellegrino", "Carbone", "Giuliani", "Benedetti", "Barone", "Rossetti", "Caputo",
    "Montanari", "Guerra", "Palmieri", "Bernardi", "Martino", "Fiore", "De Rosa", "Ferretti",
    "Bellini", "Basile", "Riva", "Donati", "Piras", "Vitali", "Battaglia", "Sartori", "Neri", "Costantini",
    "Milani", "Pagano", "Ruggiero", "Sorrentino", "D'Amico", "Orlando", "Damico", "Negri", "Dell'Acqua",
    "Sanfilippo", "Pace", "Olivieri", "Fumagalli", "Bassi", "Guidi", "Zanetti", "Ruggeri", "Bertolini",
    "D'Alessandro", "Colonna", "Baldini", "Poli", "Mele", "Morra", "Gualtieri", "Cirillo", "Tedesco",
};

// Street names only, with no house numbers; some contain apostrophes (Viale dell'Industria) or
// Roman numerals (Corso Vittorio Emanuele II, Via XX Settembre).
const char *const kStreets[] = {
    "Via Roma", "Via Garibaldi", "Corso Vittorio Emanuele II", "Via Giuseppe Mazzini", "Via Cavour",
    "Piazza della Repubblica", "Via Dante Alighieri", "Viale Europa", "Via XX Settembre", "Via Giuseppe Verdi",
    "Via Guglielmo Marconi", "Via Giacomo Matteotti", "Corso Italia", "Via Nazionale", "Via dei Mille",
    "Via Alessandro Manzoni", "Via Giacomo Leopardi", "Via Giosue Carducci", "Viale dell'Industria",
    "Via del Lavoro", "Via San Francesco", "Via Aldo Moro", "Piazza Garibaldi", "Via Cesare Battisti",
    "Via IV Novembre", "Via Trieste", "Via Venezia", "Via Milano", "Viale della Vittoria", "Via Galileo Galilei",
};

// Activity words for company names; the adjectives and legal forms that follow are separate
// arrays, and this file does not combine them.
const char *const kActivities[] = {
    "Meccanica", "Impianti", "Costruzioni", "Farmaceutica", "Tessile", "Alimentare", "Logistica",
    "Elettronica", "Informatica", "Arredamenti", "Trasporti", "Editrice", "Chimica", "Cosmetici",
    "Automazione", "Energia", "Vini", "Moda", "Ceramiche", "Macchine", "Assicurazioni", "Biomedicale",
    "Plastica", "Packaging", "Turismo", "Gioielli", "Calzature", "Acciai", "Idraulica", "Ottica",
};

// Regional and geographic adjectives, each of which agrees with a feminine singular noun.
const char *const kAdjectives[] = {
    "Italiana", "Adriatica", "Tirrenica", "Lombarda", "Veneta", "Toscana", "Emiliana", "Piemontese",
    "Ligure", "Mediterranea", "Alpina", "Padana", "Meridionale", "Europea", "Internazionale", "Centrale",
    "Sarda", "Siciliana", "Romana", "Friulana", "Marchigiana", "Pugliese", "Nordica", "Globale",
};

// "S.r.l." appears three times and "S.p.A." twice, so a uniform draw over this span returns S.r.l.
// with probability 3/9 and S.p.A. with 2/9; removing a duplicate changes that mix.
const char *const kSuffixes[] = {
    "S.r.l.", "S.r.l.", "S.r.l.", "S.p.A.", "S.p.A.", "S.n.c.", "S.a.s.", "S.r.l.s.", "Soc. Coop.",
};

// Subject sectors, written in upper case as are the language names and foreign countries of this
// file.
const char *const kSectors[] = {
    "LEGALE", "MEDICO", "TECNICO", "FINANZIARIO", "MARKETING", "INFORMATICA", "FARMACEUTICO",
    "AUTOMOTIVE", "TURISMO", "MODA", "ALIMENTARE", "EDILIZIA", "ENERGIA", "BREVETTI", "EDITORIA",
};

// Bank names alone, with no branch or account codes.
const char *const kBanks[] = {
    "Intesa Sanpaolo", "UniCredit", "Banco BPM", "BPER Banca", "Monte dei Paschi di Siena",
    "Credit Agricole Italia", "Banca Popolare di Sondrio", "Banca Sella", "Credem", "BCC Roma",
};

// Software names as plain strings, with no version attached.
const char *const kSoftware[] = {
    "SDL Trados Studio", "memoQ", "Wordfast", "MateCat", "Across", "Memsource", "Adobe InDesign",
    "QuarkXPress", "Microsoft Word", "Adobe FrameMaker",
};

// Job subjects; all plain ASCII, with "conformita'" written with an apostrophe in place of an
// accented final letter.
const char *const kSubjects[] = {
    "Manuale d'uso e manutenzione", "Contratto di fornitura", "Scheda tecnica di prodotto",
    "Sito web aziendale", "Bilancio d'esercizio", "Catalogo prodotti", "Brevetto industriale",
    "Foglietto illustrativo", "Certificato di conformita'", "Comunicato stampa", "Presentazione aziendale",
    "Atto notarile", "Documentazione clinica", "Capitolato d'appalto", "Newsletter", "Guida turistica",
    "Etichette prodotto", "Istruzioni di montaggio", "Procura speciale", "Relazione tecnica",
};

// Each supplier entry names a kind of service (Cartoleria, Hosting Web) rather than a full company
// name.
const char *const kSupplierNames[] = {
    "Cartoleria", "Informatica Servizi", "Telecomunicazioni", "Immobiliare", "Energia Elettrica",
    "Consulenze Fiscali", "Software House", "Pulizie", "Corrieri Espressi", "Assicurazioni",
    "Studio Commercialista", "Noleggio Stampanti", "Hosting Web", "Formazione Professionale",
};

// Foreign country names in upper-case Italian, all of them European.
const char *const kForeignCountries[] = {
    "REGNO UNITO", "FRANCIA", "GERMANIA", "SPAGNA", "PORTOGALLO", "PAESI BASSI", "SVEZIA", "GRECIA",
};

} // namespace

// Each accessor returns a non-owning span over the array above. The element type is const, so
// callers can read but not change the lists, and the span's size is the number of entries the
// array was written with.
std::span<const City> cities() { return kCities; }
std::span<const Language> languages() { return kLanguages; }
std::span<const char *const> maleNames() { return kMale; }
std::span<const char *const> femaleNames() { return kFemale; }
std::span<const char *const> surnames() { return kSurnames; }
std::span<const char *const> streets() { return kStreets; }
std::span<const char *const> activities() { return kActivities; }
std::span<const char *const> adjectives() { return kAdjectives; }
std::span<const char *const> companySuffixes() { return kSuffixes; }
std::span<const char *const> sectors() { return kSectors; }
std::span<const char *const> banks() { return kBanks; }
std::span<const char *const> softwareNames() { return kSoftware; }
std::span<const char *const> jobSubjects() { return kSubjects; }
std::span<const char *const> supplierNames() { return kSupplierNames; }
std::span<const char *const> foreignCountries() { return kForeignCountries; }

} // namespace versatio::admin::demo
