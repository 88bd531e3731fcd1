// The language table of the OCR engine and the listing of installed language data.
#include "lumiscan/core/language_tables.h"

#include "lumiscan/core/output_format.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Maps the OCR engine's language codes to display names and back, and finds which languages have
// data on disk. Two constant arrays feed three maps, each built on first call and then shared by
// reference for the rest of the run. The installed list is not cached: each query picks the data
// folder again, lists it and translates file names to display names through the code-to-name map.
// Callers therefore deal in display names, with "None" standing for no language.
struct LanguageRow {
    const char* name;
    const char* code;
};

// Names and codes must both stay unique, since each column serves as a map key and a repeated one
// would silently replace an earlier row.
constexpr std::array kLanguageRows = std::to_array<LanguageRow>({
    {"Afrikaans", "afr"},
    {"Albanian", "sqi"},
    {"Amharic", "amh"},
    {"Ancient Greek", "grc"},
    {"Arabic", "ara"},
    {"Assamese", "asm"},
    {"Azerbaijani", "aze"},
    {"Azerbaijani (Alternate)", "aze_cyrl"},
    {"Basque", "eus"},
    {"Belarusian", "bel"},
    {"Bengali", "ben"},
    {"Bosnian", "bos"},
    {"Bulgarian", "bul"},
    {"Burmese", "mya"},
    {"Catalan", "cat"},
    {"Cebuano", "ceb"},
    {"Central Khmer", "khm"},
    {"Cherokee", "chr"},
    {"Chinese - Simplified", "chi_sim"},
    {"Chinese - Traditional", "chi_tra"},
    {"Croatian", "hrv"},
    {"Czech", "ces"},
    {"Danish", "dan"},
    {"Danish (Alternate)", "dan_frak"},
    {"Dutch", "nld"},
    {"Dzongkha", "dzo"},
    {"English", "eng"},
    {"Esperanto", "epo"},
    {"Estonian", "est"},
    {"Finnish", "fin"},
    {"Frankish", "frk"},
    {"French", "fra"},
    {"Galician", "glg"},
    {"Georgian", "kat"},
    {"Georgian (Old)", "kat_old"},
    {"German", "deu"},
    {"German (Alternate)", "deu_frak"},
    {"Greek", "ell"},
    {"Gujarati", "guj"},
    {"Haitian", "hat"},
    {"Hebrew", "heb"},
    {"Hindi", "hin"},
    {"Hungarian", "hun"},
    {"Icelandic", "isl"},
    {"Indic", "inc"},
    {"Indonesian", "ind"},
    {"Inuktitut", "iku"},
    {"Irish", "gle"},
    {"Italian", "ita"},
    {"Italian (Old)", "ita_old"},
    {"Japanese", "jpn"},
    {"Javanese", "jav"},
    {"Kannada", "kan"},
    {"Kazakh", "kaz"},
    {"Kirghiz", "kir"},
    {"Korean", "kor"},
    {"Kurukh", "kru"},
    {"Lao", "lao"},
    {"Latin", "lat"},
    {"Latvian", "lav"},
    {"Lithuanian", "lit"},
    {"Macedonian", "mkd"},
    {"Malay", "msa"},
    {"Malayalam", "mal"},
    {"Maltese", "mlt"},
    {"Marathi", "mar"},
    {"Math/Equations", "equ"},
    {"Middle English (1100-1500)", "enm"},
    {"Middle French (1400-1600)", "frm"},
    {"Nepali", "nep"},
    {"Norwegian", "nor"},
    {"Odiya", "ori"},
    {"Panjabi", "pan"},
    {"Persian", "fas"},
    {"Polish", "pol"},
    {"Portuguese", "por"},
    {"Pushto", "pus"},
    {"Romanian", "ron"},
    {"Russian", "rus"},
    {"Sanskrit", "san"},
    {"Serbian", "srp"},
    {"Sinhala", "sin"},
    {"Slovak", "slk"},
    {"Slovak (Alternate)", "slk_frak"},
    {"Slovenian", "slv"},
    {"Spanish", "spa"},
    {"Spanish (Old)", "spa_old"},
    {"Swahili", "swa"},
    {"Swedish", "swe"},
    {"Syriac", "syr"},
    {"Tagalog", "tgl"},
    {"Tajik", "tgk"},
    {"Tamil", "tam"},
    {"Telugu", "tel"},
    {"Thai", "tha"},
    {"Tibetan", "bod"},
    {"Tigrinya", "tir"},
    {"Turkish", "tur"},
    {"Uighur", "uig"},
    {"Ukrainian", "ukr"},
    {"Urdu", "urd"},
    {"Uzbek", "uzb"},
    {"Uzbek (Alternate)", "uzb_cyrl"},
    {"Vietnamese", "vie"},
    {"Welsh", "cym"},
    {"Yiddish", "yid"},
    {"srp_latn", "srp_latn"},
});
// Adding or removing a row stops the build until this count is changed too.
static_assert(kLanguageRows.size() == 107);

// Both columns must match names in the language table exactly, as lookups compare whole strings. A
// variant without a row here, such as "Uzbek (Alternate)", counts as its own base.
constexpr std::array kBaseLanguageRows = std::to_array<std::pair<const char*, const char*>>({
    {"Danish (Alternate)", "Danish"},
    {"Georgian (Old)", "Georgian"},
    {"German (Alternate)", "German"},
    {"Italian (Old)", "Italian"},
    {"Middle English (1100-1500)", "English"},
    {"Middle French (1400-1600)", "French"},
    {"Slovak (Alternate)", "Slovak"},
    {"Spanish (Old)", "Spanish"},
});

constexpr char kTrainedDataSuffix[] = ".traineddata";

} // namespace

const QMap<QString, QString>& languageCodes() {
    static const QMap<QString, QString> table = [] {
        QMap<QString, QString> map;
        for (const auto& row : kLanguageRows)
            map.insert(QString::fromUtf8(row.name), QString::fromUtf8(row.code));
        return map;
    }();
    return table;
}

// Inverts languageCodes(), so "deu" leads to "German"; a row added to the table appears in both
// directions.
const QMap<QString, QString>& languageNames() {
    static const QMap<QString, QString> table = [] {
        QMap<QString, QString> map;
        for (auto it = languageCodes().cbegin(); it != languageCodes().cend(); ++it)
            map.insert(it.value(), it.key());
        return map;
    }();
    return table;
}

const QMap<QString, QString>& baseLanguages() {
    static const QMap<QString, QString> table = [] {
        QMap<QString, QString> map;
        for (const auto& [variant, base] : kBaseLanguageRows)
            map.insert(QString::fromUtf8(variant), QString::fromUtf8(base));
        return map;
    }();
    return table;
}

// Takes the first directory that exists: the application's own, then the one named by
// TESSDATA_PREFIX. The built-in system path is the last resort and is returned without a check, so
// the result may not exist.
QString tessdataFolder() {
    // No separator is added here, so the folder lies inside the application directory only if
    // getAppDir's result ends with one.
    const QString own = getAppDir(true) + QStringLiteral("tessdata");
    if (QFileInfo(own).isDir()) return own;
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty() && QFileInfo(prefix).isDir()) return QDir::cleanPath(prefix);
    return QStringLiteral(LUMISCAN_SYSTEM_TESSDATA);
}

// A missing folder gives an empty list, not an error.
QStringList getInstalledLanguages() {
    const QDir folder(tessdataFolder());
    const QStringList entries = folder.entryList({QStringLiteral("*.traineddata")}, QDir::NoFilter, QDir::Unsorted);
    QStringList names;
    for (QString entry : entries) {
        // sizeof counts the terminating null, hence the minus one: 13 - 1 = 12 characters go, and
        // "eng.traineddata" becomes "eng".
        entry.chop(int(sizeof(kTrainedDataSuffix) - 1));
        const auto it = languageNames().constFind(entry);
        // Data files whose code is not in the table are skipped.
        if (it != languageNames().cend()) names.append(it.value());
    }
    // The folder is listed unsorted, and getDefaultLanguage() relies on this order.
    std::sort(names.begin(), names.end());
    return names;
}

// Expects a display name, not a code, and reads the folder on each call.
bool isLanguageInstalled(const QString& name) {
    return getInstalledLanguages().contains(name);
}

// The first installed name in sorted order: with "eng" and "deu" present it is "English", which
// sorts before "German".
QString getDefaultLanguage() {
    const QStringList installed = getInstalledLanguages();
    return installed.isEmpty() ? QStringLiteral("None") : installed.first();
}

// "German (Alternate)" gives "German", "French" gives itself, and a name in neither table gives
// "None".
QString getBaseLanguage(const QString& name) {
    // Variants are rows of the language table too, so their base is looked up first.
    const auto base = baseLanguages().constFind(name);
    if (base != baseLanguages().cend()) return base.value();
    return languageCodes().contains(name) ? name : QStringLiteral("None");
}
