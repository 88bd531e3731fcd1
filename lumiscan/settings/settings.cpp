// The settings store over QSettings in INI format: the key table's accessors and the per-language keys.
#include "lumiscan/settings/settings.h"

#include "platform/system/checked_file.h"
#include "platform/system/file_reader.h"
#include "platform/system/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTextToSpeech>
#include <QVariant>
#include <QVoice>

#include <array>
#include <filesystem>
#include <utility>

namespace {

// Opens a QSettings for this one read, so it depends on configureLocation having set the format
// and folder first. The default comes back just when the key is absent; a stored value of the
// wrong kind is returned as it is and fails later, in the caller's conversion.
QVariant readValue(const char* key, const QVariant& defaultValue) {
    QSettings settings;
    return settings.value(QLatin1String(key), defaultValue);
}

// Overload for keys built at run time from a language name. A slash in the key separates INI
// groups, so the language becomes part of the group path.
QVariant readValue(const QString& key, const QVariant& defaultValue) {
    QSettings settings;
    return settings.value(key, defaultValue);
}

// Stores one value through a QSettings that lives for this call. setValue changes the copy in
// memory, and the file is written at the latest when the local object is destroyed on return.
template <typename T> void writeValue(const QString& key, const T& value) {
    QSettings settings;
    // A folder, a link or a pipe in the place of the file's lock would hold the write for ever.
    platform::ClearAbandonedSettingsLock(settings.fileName());
    // Must follow the clearing of the lock: QSettings takes its lock file when it flushes this
    // change, which happens no later than the end of the function.
    settings.setValue(key, QVariant::fromValue(value));
}

// Takes the literal keys of the table accessors. The QLatin1String converts to QString and not to
// const char*, so the call goes to the overload above and does not recurse.
template <typename T> void writeValue(const char* key, const T& value) {
    writeValue(QLatin1String(key), value);
}

// Builds the list from a temporary engine, created anew on each call. A locale without voices is
// still listed, with an empty voice list, so users of the result must check before taking the
// first voice.
QList<Settings::SpeechLocale> qtSpeechLocales() {
    QList<Settings::SpeechLocale> locales;
    QTextToSpeech engine;
    for (const QLocale& locale : engine.availableLocales()) {
        // availableVoices answers for the engine's current locale, so the locale has to be set
        // before the inner loop; without it each entry would get the voices of one and the same
        // locale.
        engine.setLocale(locale);
        // The language name is the English one, which speechSettings compares with the OCR
        // language name, while locale.name() gives the code form, such as "fr_FR", that gets
        // stored.
        Settings::SpeechLocale entry{QLocale::languageToString(locale.language()), locale.name(), {}};
        for (const QVoice& voice : engine.availableVoices())
            entry.voices.append(voice.name());
        locales.append(entry);
    }
    return locales;
}

// Guards g_speechLocaleLister, which one thread may replace while another copies it.
QMutex g_listerMutex;
// Empty until a lister is set; speechLocales then asks Qt's speech engine.
Settings::SpeechLocaleLister g_speechLocaleLister;

// Set in configureLocation and read again by settingsFilePath, so that the computed path and the
// one QSettings uses stay the same.
QString g_settingsFolder; // the folder given to QSettings, empty for its default

// Stands for "no voice stored yet". It is the default of the reads in speechSettings, and finding
// it as the voice starts the search for a matching one.
const QString kInit = QStringLiteral("<Init>");
// Stored like a voice name when the search finds none. As it differs from kInit, the next read
// accepts it and does not search again.
const QString kDisabled = QStringLiteral("<Disabled>");

} // namespace

namespace Settings {

// Portable mode wins over a folder passed in. The order matters: the path and format have to be
// set before the first QSettings object exists, since setPath does not affect objects already
// made, and the check of the file needs the final folder.
void configureLocation(bool portable, const QString& folder) {
    // A folder set before (by a test's start) stays when none is given.
    if (portable)
        g_settingsFolder = QCoreApplication::applicationDirPath();
    else if (!folder.isEmpty())
        g_settingsFolder = folder;
    // With no folder the call is skipped, which leaves QSettings at its own default location;
    // settingsFilePath makes the same distinction.
    if (!g_settingsFolder.isEmpty()) QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, g_settingsFolder);
    // The accessors construct QSettings without a format, so they would use the platform's native
    // store without this line.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Runs before any accessor can open the file. After a first write it would be too late,
    // because the unreadable content would already have been replaced.
    setAsideDamagedFile();
}

// Rebuilds the naming rule of QSettings: a folder for the organization, then a file for the
// application. With folder "/opt/app" and both names "Lumiscan" it gives
// "/opt/app/Lumiscan/Lumiscan.ini". The names must be set on QCoreApplication beforehand, or this
// path and the later one of QSettings will differ.
QString settingsFilePath() {
    // Where QSettings puts the file, found without opening it (QSettings reads the file as it is made, and a pipe
    // there would hold it for ever).
    const QString folder = g_settingsFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               : g_settingsFolder;
    QString organization = QCoreApplication::organizationName();
    // QSettings puts this same name in place of an empty organization, so the text has to match it
    // exactly.
    if (organization.isEmpty()) organization = QStringLiteral("Unknown Organization");
    const QString application = QCoreApplication::applicationName();
    // Without an application name QSettings uses a single file named after the organization,
    // directly in the folder.
    return application.isEmpty()
               ? folder + QLatin1Char('/') + organization + QStringLiteral(".ini")
               : folder + QLatin1Char('/') + organization + QLatin1Char('/') + application + QStringLiteral(".ini");
}

// Reads the file, judges it, and renames it if it cannot be used. An empty result has three
// causes: no file, a sound file, or a failed rename, the last of which is recorded as a file
// event.
QString setAsideDamagedFile() {
    const QString file = settingsFilePath();
    // encodeName turns the name into the bytes the file system uses; decodeName reverses this for
    // the returned path.
    const std::filesystem::path path = QFile::encodeName(file).toStdString();
    // Read through a link, never waiting on a pipe, within the bound of a settings file.
    const platform::FileRead read = platform::ReadWholeFile(path, std::uintmax_t(platform::kMaxSettingsFileBytes));
    // A missing file is the normal first start and not damage, so it is told apart from the other
    // read errors, all of which count as damaged.
    if (read.error == platform::ReadError::Missing) return QString();
    bool damaged = !read.ok();
    if (!damaged) {
        // A settings file is text: a NUL byte or what is not UTF-8 is another program's file or a damaged one,
        // which the first write would replace by the values read from it, that is, by the defaults.
        QTextCodec::ConverterState state;
        // The decoded text is dropped; the call is made for the count of invalid sequences it
        // leaves in state. The cast to int relies on the read limit above staying within the range
        // of int.
        QTextCodec::codecForName("UTF-8")->toUnicode(read.bytes.data(), int(read.bytes.size()), &state);
        // Two tests are needed because a NUL byte is valid UTF-8: "a", NUL, "b" decodes with
        // invalidChars at 0 and is caught by the search alone. A lone byte 0xE9 followed by "t"
        // contains no NUL but raises invalidChars.
        damaged = read.bytes.find('\0') != std::string::npos || state.invalidChars > 0;
    }
    if (!damaged) return QString();
    // What a link points at is moved, so the link keeps its place for the new file.
    std::error_code error;
    // weakly_canonical follows a chain of links to its end. For anything else the path itself is
    // taken, so a pipe or folder standing in the file's place is what gets renamed.
    const std::filesystem::path target =
        std::filesystem::is_symlink(path, error) ? std::filesystem::weakly_canonical(path, error) : path;
    std::filesystem::path aside = target;
    // The += appends to the file name, where /= would add a path component. The new name therefore
    // stays in the same folder, which keeps the rename within one file system, and the
    // milliseconds keep it apart from copies set aside earlier.
    aside += ".damaged-" + std::to_string(QDateTime::currentMSecsSinceEpoch());
    // The overload with an error code does not throw, and it clears the code on success, so an
    // error left by the link check does not count here.
    std::filesystem::rename(target, aside, error);
    // The file stays where it was and the start goes on; the event is the one trace of the
    // failure, as the caller gets the same empty string as for a sound file.
    if (error) {
        platform::NoteFileEvent("Lumiscan settings damaged, could not be moved aside: " + target.string());
        return QString();
    }
    // Reaching this point with a successful read means that the text test failed, for which there
    // is no read error to describe.
    const std::string why = read.ok() ? "not a settings text" : platform::ReadErrorText(read.error);
    platform::NoteFileEvent("Lumiscan settings not used (" + why + "), kept aside: " + aside.string());
    return QFile::decodeName(aside.c_str());
}

// Pattern of the accessors that follow: the getter holds the default and does not store it, so a
// changed default reaches users who never set the key. Getter and setter must name the same key,
// and renaming a key abandons the values already saved under the old one.
QString hotkeyCaptureBox() {
    return readValue("Hotkey/CaptureBox", QVariant(QStringLiteral("Win+Q"))).toString();
}
void setHotkeyCaptureBox(const QString& value) {
    writeValue("Hotkey/CaptureBox", value);
}
QString hotkeyReCaptureLast() {
    return readValue("Hotkey/ReCaptureLast", QVariant(QStringLiteral("Win+R"))).toString();
}
void setHotkeyReCaptureLast(const QString& value) {
    writeValue("Hotkey/ReCaptureLast", value);
}
QString hotkeyTextLineCapture() {
    return readValue("Hotkey/TextLineCapture", QVariant(QStringLiteral("Win+E"))).toString();
}
void setHotkeyTextLineCapture(const QString& value) {
    writeValue("Hotkey/TextLineCapture", value);
}
QString hotkeyForwardTextLineCapture() {
    return readValue("Hotkey/ForwardTextLineCapture", QVariant(QStringLiteral("Win+W"))).toString();
}
void setHotkeyForwardTextLineCapture(const QString& value) {
    writeValue("Hotkey/ForwardTextLineCapture", value);
}
QString hotkeyBubbleCapture() {
    return readValue("Hotkey/BubbleCapture", QVariant(QStringLiteral("Win+S"))).toString();
}
void setHotkeyBubbleCapture(const QString& value) {
    writeValue("Hotkey/BubbleCapture", value);
}
QString hotkeyLang1() {
    return readValue("Hotkey/Lang1", QVariant(QStringLiteral("Win+1"))).toString();
}
void setHotkeyLang1(const QString& value) {
    writeValue("Hotkey/Lang1", value);
}
QString hotkeyLang2() {
    return readValue("Hotkey/Lang2", QVariant(QStringLiteral("Win+2"))).toString();
}
void setHotkeyLang2(const QString& value) {
    writeValue("Hotkey/Lang2", value);
}
QString hotkeyLang3() {
    return readValue("Hotkey/Lang3", QVariant(QStringLiteral("Win+3"))).toString();
}
void setHotkeyLang3(const QString& value) {
    writeValue("Hotkey/Lang3", value);
}
QString hotkeyTextOrientation() {
    return readValue("Hotkey/TextOrientation", QVariant(QStringLiteral("Win+O"))).toString();
}
void setHotkeyTextOrientation(const QString& value) {
    writeValue("Hotkey/TextOrientation", value);
}
// The default has "<Unmapped>" where the other hotkeys have a key name, so code that parses
// hotkeys must accept a modifier without a real key. The blacklist hotkey starts the same way.
QString hotkeyWhitelist() {
    return readValue("Hotkey/Whitelist", QVariant(QStringLiteral("Win+<Unmapped>"))).toString();
}
void setHotkeyWhitelist(const QString& value) {
    writeValue("Hotkey/Whitelist", value);
}
QString hotkeyBlacklist() {
    return readValue("Hotkey/Blacklist", QVariant(QStringLiteral("Win+<Unmapped>"))).toString();
}
void setHotkeyBlacklist(const QString& value) {
    writeValue("Hotkey/Blacklist", value);
}
QString ocrLanguage() {
    return readValue("OCR/Language", QVariant(QStringLiteral("English"))).toString();
}
void setOcrLanguage(const QString& value) {
    writeValue("OCR/Language", value);
}
QString ocrQuickAccessLang1() {
    return readValue("OCR/QuickAccessLang1", QVariant(QStringLiteral("English"))).toString();
}
void setOcrQuickAccessLang1(const QString& value) {
    writeValue("OCR/QuickAccessLang1", value);
}
QString ocrQuickAccessLang2() {
    return readValue("OCR/QuickAccessLang2", QVariant(QStringLiteral("Japanese"))).toString();
}
void setOcrQuickAccessLang2(const QString& value) {
    writeValue("OCR/QuickAccessLang2", value);
}
QString ocrQuickAccessLang3() {
    return readValue("OCR/QuickAccessLang3", QVariant(QStringLiteral("German"))).toString();
}
void setOcrQuickAccessLang3(const QString& value) {
    writeValue("OCR/QuickAccessLang3", value);
}
QString ocrTextOrientation() {
    return readValue("OCR/TextOrientation", QVariant(QStringLiteral("Auto"))).toString();
}
void setOcrTextOrientation(const QString& value) {
    writeValue("OCR/TextOrientation", value);
}
// The switch and the character list are separate keys, so turning the list off keeps its text for
// later. The blacklist pair works alike.
bool ocrEnableWhitelist() {
    return readValue("OCR/EnableWhitelist", QVariant(false)).toBool();
}
void setOcrEnableWhitelist(bool value) {
    writeValue("OCR/EnableWhitelist", value);
}
QString ocrWhitelist() {
    return readValue("OCR/Whitelist", QVariant(QString())).toString();
}
void setOcrWhitelist(const QString& value) {
    writeValue("OCR/Whitelist", value);
}
bool ocrEnableBlacklist() {
    return readValue("OCR/EnableBlacklist", QVariant(false)).toBool();
}
void setOcrEnableBlacklist(bool value) {
    writeValue("OCR/EnableBlacklist", value);
}
QString ocrBlacklist() {
    return readValue("OCR/Blacklist", QVariant(QString())).toString();
}
void setOcrBlacklist(const QString& value) {
    writeValue("OCR/Blacklist", value);
}
QString ocrTesseractConfigFile() {
    return readValue("OCR/TesseractConfigFile", QVariant(QString())).toString();
}
void setOcrTesseractConfigFile(const QString& value) {
    writeValue("OCR/TesseractConfigFile", value);
}
double ocrScaleFactor() {
    return readValue("OCR/ScaleFactor", QVariant(3.5)).toDouble();
}
void setOcrScaleFactor(double value) {
    writeValue("OCR/ScaleFactor", value);
}
bool ocrDeskew() {
    return readValue("OCR/Deskew", QVariant(false)).toBool();
}
void setOcrDeskew(bool value) {
    writeValue("OCR/Deskew", value);
}
bool ocrTrim() {
    return readValue("OCR/Trim", QVariant(false)).toBool();
}
void setOcrTrim(bool value) {
    writeValue("OCR/Trim", value);
}
// As with the other integer getters, text that is not a number comes back as 0 and not as the
// default of 1500.
int textLineCaptureLength() {
    return readValue("TextLineCapture/Length", QVariant(1500)).toInt();
}
void setTextLineCaptureLength(int value) {
    writeValue("TextLineCapture/Length", value);
}
int textLineCaptureWidth() {
    return readValue("TextLineCapture/Width", QVariant(70)).toInt();
}
void setTextLineCaptureWidth(int value) {
    writeValue("TextLineCapture/Width", value);
}
int textLineCaptureLookahead() {
    return readValue("TextLineCapture/Lookahead", QVariant(14)).toInt();
}
void setTextLineCaptureLookahead(int value) {
    writeValue("TextLineCapture/Lookahead", value);
}
int textLineCaptureLookbehind() {
    return readValue("TextLineCapture/Lookbehind", QVariant(14)).toInt();
}
void setTextLineCaptureLookbehind(int value) {
    writeValue("TextLineCapture/Lookbehind", value);
}
int textLineCaptureSearchRadius() {
    return readValue("TextLineCapture/SearchRadius", QVariant(30)).toInt();
}
void setTextLineCaptureSearchRadius(int value) {
    writeValue("TextLineCapture/SearchRadius", value);
}
// Forward capture has its own group, so its length, width and search values change independently
// of those under TextLineCapture, even where the defaults agree, such as the width of 70.
int forwardTextLineCaptureLength() {
    return readValue("ForwardTextLineCapture/Length", QVariant(750)).toInt();
}
void setForwardTextLineCaptureLength(int value) {
    writeValue("ForwardTextLineCapture/Length", value);
}
int forwardTextLineCaptureWidth() {
    return readValue("ForwardTextLineCapture/Width", QVariant(70)).toInt();
}
void setForwardTextLineCaptureWidth(int value) {
    writeValue("ForwardTextLineCapture/Width", value);
}
int forwardTextLineCaptureLookahead() {
    return readValue("ForwardTextLineCapture/Lookahead", QVariant(14)).toInt();
}
void setForwardTextLineCaptureLookahead(int value) {
    writeValue("ForwardTextLineCapture/Lookahead", value);
}
// The default is 1 here, against 14 for the plain text line capture.
int forwardTextLineCaptureLookbehind() {
    return readValue("ForwardTextLineCapture/Lookbehind", QVariant(1)).toInt();
}
void setForwardTextLineCaptureLookbehind(int value) {
    writeValue("ForwardTextLineCapture/Lookbehind", value);
}
int forwardTextLineCaptureSearchRadius() {
    return readValue("ForwardTextLineCapture/SearchRadius", QVariant(30)).toInt();
}
void setForwardTextLineCaptureSearchRadius(int value) {
    writeValue("ForwardTextLineCapture/SearchRadius", value);
}
int forwardTextLineCaptureStartOffset() {
    return readValue("ForwardTextLineCapture/StartOffset", QVariant(25)).toInt();
}
void setForwardTextLineCaptureStartOffset(int value) {
    writeValue("ForwardTextLineCapture/StartOffset", value);
}
bool forwardTextLineCaptureFirstWord() {
    return readValue("ForwardTextLineCapture/FirstWord", QVariant(false)).toBool();
}
void setForwardTextLineCaptureFirstWord(bool value) {
    writeValue("ForwardTextLineCapture/FirstWord", value);
}
int bubbleCaptureWidth() {
    return readValue("BubbleCapture/Width", QVariant(500)).toInt();
}
void setBubbleCaptureWidth(int value) {
    writeValue("BubbleCapture/Width", value);
}
int bubbleCaptureHeight() {
    return readValue("BubbleCapture/Height", QVariant(500)).toInt();
}
void setBubbleCaptureHeight(int value) {
    writeValue("BubbleCapture/Height", value);
}
// QVariant lives in QtCore and has no toColor, hence value<QColor>(), which gives an invalid
// colour if the stored value does not convert. The last number is the alpha: 60 of 255 is about 24
// percent opaque, while the border's 255 is solid.
QColor captureBoxBackgroundColor() {
    return readValue("CaptureBox/BackgroundColor", QVariant(QColor(0, 128, 255, 60))).value<QColor>();
}
void setCaptureBoxBackgroundColor(const QColor& value) {
    writeValue("CaptureBox/BackgroundColor", value);
}
QColor captureBoxBorderColor() {
    return readValue("CaptureBox/BorderColor", QVariant(QColor(0, 128, 255, 255))).value<QColor>();
}
void setCaptureBoxBorderColor(const QColor& value) {
    writeValue("CaptureBox/BorderColor", value);
}
bool previewEnabled() {
    return readValue("Preview/Enabled", QVariant(true)).toBool();
}
void setPreviewEnabled(bool value) {
    writeValue("Preview/Enabled", value);
}
QString previewPosition() {
    return readValue("Preview/Position", QVariant(QStringLiteral("Fixed - Top Left"))).toString();
}
void setPreviewPosition(const QString& value) {
    writeValue("Preview/Position", value);
}
QColor previewBackgroundColor() {
    return readValue("Preview/BackgroundColor", QVariant(QColor(10, 10, 10, 255))).value<QColor>();
}
void setPreviewBackgroundColor(const QColor& value) {
    writeValue("Preview/BackgroundColor", value);
}
QColor previewBorderColor() {
    return readValue("Preview/BorderColor", QVariant(QColor(128, 128, 128, 255))).value<QColor>();
}
void setPreviewBorderColor(const QColor& value) {
    writeValue("Preview/BorderColor", value);
}
QColor previewTextColor() {
    return readValue("Preview/TextColor", QVariant(QColor(200, 200, 200, 255))).value<QColor>();
}
void setPreviewTextColor(const QColor& value) {
    writeValue("Preview/TextColor", value);
}
// Fonts go through value<QFont>() for the same reason as colours. The 16 is a size in points, and
// this default font is built on each call, even when a stored one is returned.
QFont previewTextFont() {
    return readValue("Preview/TextFont", QVariant(QFont(QStringLiteral("Arial"), 16))).value<QFont>();
}
void setPreviewTextFont(const QFont& value) {
    writeValue("Preview/TextFont", value);
}
bool outputClipboard() {
    return readValue("Output/OutputClipboard", QVariant(true)).toBool();
}
void setOutputClipboard(bool value) {
    writeValue("Output/OutputClipboard", value);
}
bool outputPopup() {
    return readValue("Output/OutputPopup", QVariant(true)).toBool();
}
void setOutputPopup(bool value) {
    writeValue("Output/OutputPopup", value);
}
bool outputKeepLineBreaks() {
    return readValue("Output/KeepLineBreaks", QVariant(true)).toBool();
}
void setOutputKeepLineBreaks(bool value) {
    writeValue("Output/KeepLineBreaks", value);
}
// Independent of the log file's path, which is empty by default, so logging can be switched on
// while no path is set.
bool outputLogFileEnable() {
    return readValue("Output/LogFileEnable", QVariant(false)).toBool();
}
void setOutputLogFileEnable(bool value) {
    writeValue("Output/LogFileEnable", value);
}
QString outputLogFile() {
    return readValue("Output/LogFile", QVariant(QString())).toString();
}
void setOutputLogFile(const QString& value) {
    writeValue("Output/LogFile", value);
}
// The placeholders are stored and returned literally; nothing in the store expands them.
QString outputLogFormat() {
    return readValue("Output/LogFormat", QVariant(QStringLiteral("${capture}${linebreak}"))).toString();
}
void setOutputLogFormat(const QString& value) {
    writeValue("Output/LogFormat", value);
}
bool outputPopupTopmost() {
    return readValue("Output/PopupTopmost", QVariant(true)).toBool();
}
void setOutputPopupTopmost(bool value) {
    writeValue("Output/PopupTopmost", value);
}
// Stored as one value, so width and height cannot get out of step. A value that is not a size
// gives an invalid QSize.
QSize outputPopupWindowSize() {
    return readValue("Output/OutputPopupWindowSize", QVariant(QSize(355, 165))).toSize();
}
void setOutputPopupWindowSize(const QSize& value) {
    writeValue("Output/OutputPopupWindowSize", value);
}
QFont outputPopupFont() {
    return readValue("Output/OutputPopupFont", QVariant(QFont(QStringLiteral("Arial"), 12))).value<QFont>();
}
void setOutputPopupFont(const QFont& value) {
    writeValue("Output/OutputPopupFont", value);
}
bool debugSaveCaptureImage() {
    return readValue("Debug/SaveCaptureImage", QVariant(false)).toBool();
}
void setDebugSaveCaptureImage(bool value) {
    writeValue("Debug/SaveCaptureImage", value);
}
bool debugSaveEnhancedImage() {
    return readValue("Debug/SaveEnhancedImage", QVariant(false)).toBool();
}
void setDebugSaveEnhancedImage(bool value) {
    writeValue("Debug/SaveEnhancedImage", value);
}
bool debugAppendTimestampToImage() {
    return readValue("Debug/AppendTimestampToImage", QVariant(false)).toBool();
}
void setDebugAppendTimestampToImage(bool value) {
    writeValue("Debug/AppendTimestampToImage", value);
}
bool debugPrependCoords() {
    return readValue("Debug/PrependCoords", QVariant(false)).toBool();
}
void setDebugPrependCoords(bool value) {
    writeValue("Debug/PrependCoords", value);
}
bool translateAddToClipboard() {
    return readValue("Translate/AddToClipboard", QVariant(false)).toBool();
}
void setTranslateAddToClipboard(bool value) {
    writeValue("Translate/AddToClipboard", value);
}
bool translateAddToPopup() {
    return readValue("Translate/AddToPopup", QVariant(false)).toBool();
}
void setTranslateAddToPopup(bool value) {
    writeValue("Translate/AddToPopup", value);
}
// Holds the separator's name and not its characters; getSeparatorText turns it into text, for
// example "Space" into a single blank.
QString translateSeparator() {
    return readValue("Translate/Separator", QVariant(QStringLiteral("Space"))).toString();
}
void setTranslateSeparator(const QString& value) {
    writeValue("Translate/Separator", value);
}
int translateServerTimeout() {
    return readValue("Translate/ServerTimeout", QVariant(2000)).toInt();
}
void setTranslateServerTimeout(int value) {
    writeValue("Translate/ServerTimeout", value);
}
bool speechEnable() {
    return readValue("Speech/Enable", QVariant(false)).toBool();
}
void setSpeechEnable(bool value) {
    writeValue("Speech/Enable", value);
}
int speechVolume() {
    return readValue("Speech/Volume", QVariant(70)).toInt();
}
void setSpeechVolume(int value) {
    writeValue("Speech/Volume", value);
}
// True until the setter stores false, so a start without a settings file reports that the welcome
// is to be shown.
bool miscShowWelcome() {
    return readValue("Misc/ShowWelcome", QVariant(true)).toBool();
}
void setMiscShowWelcome(bool value) {
    writeValue("Misc/ShowWelcome", value);
}
// Has no matching getter in this store.
void setMiscVersion(const QString& value) {
    writeValue("Misc/Version", value);
}

// The list is built on the first call, which C++ makes safe against concurrent first calls, and
// the reference stays valid until the program ends.
const ReplacementList& builtInJapaneseReplacements() {
    static const ReplacementList list = [] {
        // The size must equal the number of rows. More rows than 24 do not compile, but fewer
        // would leave null pointers at the end and so add pairs of null strings. The escaped entry
        // holds one backslash, a bar and the character after it.
        static constexpr std::array<std::pair<const char*, const char*>, 24> kPairs = {{
            {"カゝ", "か"},  {"ヵ", "カ"}, {"〈", "く"}, {"<", "く"},  {"＜", "く"},   {"︿", "く"},
            {"\\|二", "に"}, {"_", "一"},  {"I", "ー"},  {"1", "ー"},  {"ムロ", "合"}, {"ぁ", "あ"},
            {"ぃ", "い"},    {"ぅ", "う"}, {"ぇ", "え"}, {"ぉ", "お"}, {"ゎ", "わ"},   {"ァ", "ア"},
            {"ィ", "イ"},    {"ゥ", "ウ"}, {"ェ", "エ"}, {"ォ", "オ"}, {"ヶ", "ケ"},   {"ヮ", "ワ"},
        }};
        ReplacementList pairs;
        // fromUtf8 expects the literals to be UTF-8 bytes, so the source must be saved and
        // compiled in that encoding.
        for (const auto& [find, replace] : kPairs)
            pairs.append({QString::fromUtf8(find), QString::fromUtf8(replace)});
        return pairs;
    }();
    return list;
}

// The built-in pairs are turned into text first, so that the default and a stored list pass
// through the same parser. Once a Japanese list is stored it replaces the built-in pairs
// completely; the two are not merged.
ReplacementList replacementList(const QString& language) {
    const QString defaultText =
        language == QLatin1String("Japanese") ? replacementListToString(builtInJapaneseReplacements()) : QString();
    return stringToReplacementList(readValue(QStringLiteral("Replacement/") + language, defaultText).toString());
}

// Writes the whole list as one string under the language's key, replacing what was there.
void setReplacementList(const QString& language, const ReplacementList& list) {
    writeValue(QStringLiteral("Replacement/") + language, replacementListToString(list));
}

// A getter that may also write: the first call for a language without a stored voice searches the
// engine's locales and saves the outcome. The four reference parameters are outputs, and their
// incoming values are ignored.
void speechSettings(const QString& language, QString& locale, QString& voice, int& rate, int& pitch) {
    const QString prefix = QStringLiteral("Speech/") + language;
    locale = readValue(prefix + QStringLiteral("/Locale"), kInit).toString();
    voice = readValue(prefix + QStringLiteral("/Voice"), kInit).toString();
    rate = readValue(prefix + QStringLiteral("/Rate"), 0).toInt();
    pitch = readValue(prefix + QStringLiteral("/Pitch"), 0).toInt();
    // The voice alone decides. A stored name or "<Disabled>" ends the call here, which spares it
    // the listing of the engine's locales.
    if (voice != kInit) return;

    // Set before the search, so a walk without a match leaves both at "<Disabled>".
    locale = kDisabled;
    voice = kDisabled;
    const QList<SpeechLocale> locales = speechLocales();
    // The walk does not stop at a match: the last matching locale that has a voice wins.
    for (const SpeechLocale& entry : locales) {
        // The voice check also protects first(), which must not be called on an empty list. For
        // "French" with fr_FR offering voice "A", then fr_CA offering "B", the result is fr_CA
        // with "B"; if fr_CA had no voices, it would stay fr_FR with "A".
        if (entry.languageName.startsWith(language) && !entry.voices.isEmpty()) {
            locale = entry.localeName;
            voice = entry.voices.first();
        }
    }
    // Saves a failed search as well, so a voice installed later is not picked up by itself. Rate
    // and pitch are written back as read, 0 if they were absent.
    setSpeechSettings(language, locale, voice, rate, pitch);
}

// Uses one QSettings for the four keys, which lie one level deeper than the table's, as in
// "Speech/French/Voice". Storing "<Init>" as the voice makes the next speechSettings call search
// again.
void setSpeechSettings(const QString& language, const QString& locale, const QString& voice, int rate, int pitch) {
    const QString prefix = QStringLiteral("Speech/") + language;
    QSettings settings;
    settings.setValue(prefix + QStringLiteral("/Locale"), locale);
    settings.setValue(prefix + QStringLiteral("/Voice"), voice);
    settings.setValue(prefix + QStringLiteral("/Rate"), rate);
    settings.setValue(prefix + QStringLiteral("/Pitch"), pitch);
}

// The default avoids translating a language into itself: English goes to German, and any other
// language, such as French, goes to English.
QString translateTarget(const QString& language) {
    const QString defaultTarget =
        language == QLatin1String("English") ? QStringLiteral("German") : QStringLiteral("English");
    return readValue(QStringLiteral("Translate/") + language, defaultTarget).toString();
}

// The language key shares the "Translate" group with fixed keys such as "Separator" and
// "ServerTimeout", so a language name must not equal one of those.
void setTranslateTarget(const QString& language, const QString& target) {
    writeValue(QStringLiteral("Translate/") + language, target);
}

// Copies the lister under the lock and calls the copy after releasing it. A slow lister therefore
// blocks nobody, and one that calls setSpeechLocaleLister does not deadlock on the non-recursive
// mutex.
QList<SpeechLocale> speechLocales() {
    SpeechLocaleLister lister;
    {
        QMutexLocker lock(&g_listerMutex);
        lister = g_speechLocaleLister;
    }
    return lister ? lister() : qtSpeechLocales();
}

// A speechLocales call already under way finishes with the copy it took; the new lister applies
// from the next call.
void setSpeechLocaleLister(SpeechLocaleLister lister) {
    QMutexLocker lock(&g_listerMutex);
    g_speechLocaleLister = std::move(lister);
}

} // namespace Settings

// Compares the name exactly, case included: "Tab" gives a tab character, while "tab" matches no
// row and gives a blank.
QString getSeparatorText(const QString& name) {
    // The names are what translateSeparator returns from the settings, so changing one here makes
    // stored values fall back to the blank. "Line Break" yields two characters, carriage return
    // and line feed.
    static constexpr std::array<std::pair<const char*, const char*>, 6> kSeparators = {{
        {"Space", " "},
        {"Tab", "\t"},
        {"Line Break", "\r\n"},
        {"Comma", ","},
        {"Semicolon", ";"},
        {"Pipe", "|"},
    }};
    for (const auto& [separatorName, text] : kSeparators) {
        if (name == QLatin1String(separatorName)) return QString::fromLatin1(text);
    }
    // An unknown or empty name gets the same text as "Space", the default of the setting, so the
    // OCR text and its translation do not run together.
    return QStringLiteral(" ");
}
