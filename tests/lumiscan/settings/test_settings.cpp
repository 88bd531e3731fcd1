// The settings store: every key's default, the INI file it writes, and the per-language keys.
#include "support/hostile_inputs.h"
#include "support/ocr_fixtures.h"

#include "lumiscan/core/app_identity.h"
#include "lumiscan/settings/settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>

using namespace Settings;

namespace {

// Checks the settings store through its typed getters and setters and, beside them, through the
// INI file they produce. A table of rows pairs each key with its default and accessors, and the
// tests walk it to compare defaults and to change values. The fixture gives each test its own
// temporary folder, but the store's location and the speech lister are process-wide, so SetUp and
// TearDown put them back. The remaining tests cover the keys that depend on a language, files that
// are damaged or linked, and portable mode.
struct KeyRow {
    // Section and name joined by a slash, as QSettings expects: "OCR/Trim" becomes Trim under
    // [OCR] in the file.
    const char* key;
    // Its type matters as much as its value: the setter test picks the changed value by it, and
    // the comparison with the getter's QVariant relies on both holding the same type.
    QVariant defaultValue;
    std::function<QVariant()> get;
    // Unpacks the variant to the setter's own parameter type, so the variant passed in must hold
    // or convert to that type.
    std::function<void(const QVariant&)> set;
};

// Every key with a getter, its default and its accessors.
const std::vector<KeyRow>& keyRows() {
    // Built on the first call, which comes from a test and so after main has created the
    // application object. The accessors look up the store when they are called and keep nothing,
    // so one table serves tests that use different folders. A double default needs its decimal
    // point: 3.5 selects the Double case in the setter test, while a bare 4 would select Int.
    static const std::vector<KeyRow> rows = {
        {"Hotkey/CaptureBox", QStringLiteral("Win+Q"), [] { return QVariant(hotkeyCaptureBox()); },
         [](const QVariant& v) { setHotkeyCaptureBox(v.value<QString>()); }},
        {"Hotkey/ReCaptureLast", QStringLiteral("Win+R"), [] { return QVariant(hotkeyReCaptureLast()); },
         [](const QVariant& v) { setHotkeyReCaptureLast(v.value<QString>()); }},
        {"Hotkey/TextLineCapture", QStringLiteral("Win+E"), [] { return QVariant(hotkeyTextLineCapture()); },
         [](const QVariant& v) { setHotkeyTextLineCapture(v.value<QString>()); }},
        {"Hotkey/ForwardTextLineCapture", QStringLiteral("Win+W"),
         [] { return QVariant(hotkeyForwardTextLineCapture()); },
         [](const QVariant& v) { setHotkeyForwardTextLineCapture(v.value<QString>()); }},
        {"Hotkey/BubbleCapture", QStringLiteral("Win+S"), [] { return QVariant(hotkeyBubbleCapture()); },
         [](const QVariant& v) { setHotkeyBubbleCapture(v.value<QString>()); }},
        {"Hotkey/Lang1", QStringLiteral("Win+1"), [] { return QVariant(hotkeyLang1()); },
         [](const QVariant& v) { setHotkeyLang1(v.value<QString>()); }},
        {"Hotkey/Lang2", QStringLiteral("Win+2"), [] { return QVariant(hotkeyLang2()); },
         [](const QVariant& v) { setHotkeyLang2(v.value<QString>()); }},
        {"Hotkey/Lang3", QStringLiteral("Win+3"), [] { return QVariant(hotkeyLang3()); },
         [](const QVariant& v) { setHotkeyLang3(v.value<QString>()); }},
        {"Hotkey/TextOrientation", QStringLiteral("Win+O"), [] { return QVariant(hotkeyTextOrientation()); },
         [](const QVariant& v) { setHotkeyTextOrientation(v.value<QString>()); }},
        {"Hotkey/Whitelist", QStringLiteral("Win+<Unmapped>"), [] { return QVariant(hotkeyWhitelist()); },
         [](const QVariant& v) { setHotkeyWhitelist(v.value<QString>()); }},
        {"Hotkey/Blacklist", QStringLiteral("Win+<Unmapped>"), [] { return QVariant(hotkeyBlacklist()); },
         [](const QVariant& v) { setHotkeyBlacklist(v.value<QString>()); }},
        {"OCR/Language", QStringLiteral("English"), [] { return QVariant(ocrLanguage()); },
         [](const QVariant& v) { setOcrLanguage(v.value<QString>()); }},
        {"OCR/QuickAccessLang1", QStringLiteral("English"), [] { return QVariant(ocrQuickAccessLang1()); },
         [](const QVariant& v) { setOcrQuickAccessLang1(v.value<QString>()); }},
        {"OCR/QuickAccessLang2", QStringLiteral("Japanese"), [] { return QVariant(ocrQuickAccessLang2()); },
         [](const QVariant& v) { setOcrQuickAccessLang2(v.value<QString>()); }},
        {"OCR/QuickAccessLang3", QStringLiteral("German"), [] { return QVariant(ocrQuickAccessLang3()); },
         [](const QVariant& v) { setOcrQuickAccessLang3(v.value<QString>()); }},
        {"OCR/TextOrientation", QStringLiteral("Auto"), [] { return QVariant(ocrTextOrientation()); },
         [](const QVariant& v) { setOcrTextOrientation(v.value<QString>()); }},
        {"OCR/EnableWhitelist", false, [] { return QVariant(ocrEnableWhitelist()); },
         [](const QVariant& v) { setOcrEnableWhitelist(v.value<bool>()); }},
        {"OCR/Whitelist", QString(), [] { return QVariant(ocrWhitelist()); },
         [](const QVariant& v) { setOcrWhitelist(v.value<QString>()); }},
        {"OCR/EnableBlacklist", false, [] { return QVariant(ocrEnableBlacklist()); },
         [](const QVariant& v) { setOcrEnableBlacklist(v.value<bool>()); }},
        {"OCR/Blacklist", QString(), [] { return QVariant(ocrBlacklist()); },
         [](const QVariant& v) { setOcrBlacklist(v.value<QString>()); }},
        {"OCR/TesseractConfigFile", QString(), [] { return QVariant(ocrTesseractConfigFile()); },
         [](const QVariant& v) { setOcrTesseractConfigFile(v.value<QString>()); }},
        {"OCR/ScaleFactor", 3.5, [] { return QVariant(ocrScaleFactor()); },
         [](const QVariant& v) { setOcrScaleFactor(v.value<double>()); }},
        {"OCR/Deskew", false, [] { return QVariant(ocrDeskew()); },
         [](const QVariant& v) { setOcrDeskew(v.value<bool>()); }},
        {"OCR/Trim", false, [] { return QVariant(ocrTrim()); }, [](const QVariant& v) { setOcrTrim(v.value<bool>()); }},
        {"TextLineCapture/Length", 1500, [] { return QVariant(textLineCaptureLength()); },
         [](const QVariant& v) { setTextLineCaptureLength(v.value<int>()); }},
        {"TextLineCapture/Width", 70, [] { return QVariant(textLineCaptureWidth()); },
         [](const QVariant& v) { setTextLineCaptureWidth(v.value<int>()); }},
        {"TextLineCapture/Lookahead", 14, [] { return QVariant(textLineCaptureLookahead()); },
         [](const QVariant& v) { setTextLineCaptureLookahead(v.value<int>()); }},
        {"TextLineCapture/Lookbehind", 14, [] { return QVariant(textLineCaptureLookbehind()); },
         [](const QVariant& v) { setTextLineCaptureLookbehind(v.value<int>()); }},
        {"TextLineCapture/SearchRadius", 30, [] { return QVariant(textLineCaptureSearchRadius()); },
         [](const QVariant& v) { setTextLineCaptureSearchRadius(v.value<int>()); }},
        {"ForwardTextLineCapture/Length", 750, [] { return QVariant(forwardTextLineCaptureLength()); },
         [](const QVariant& v) { setForwardTextLineCaptureLength(v.value<int>()); }},
        {"ForwardTextLineCapture/Width", 70, [] { return QVariant(forwardTextLineCaptureWidth()); },
         [](const QVariant& v) { setForwardTextLineCaptureWidth(v.value<int>()); }},
        {"ForwardTextLineCapture/Lookahead", 14, [] { return QVariant(forwardTextLineCaptureLookahead()); },
         [](const QVariant& v) { setForwardTextLineCaptureLookahead(v.value<int>()); }},
        {"ForwardTextLineCapture/Lookbehind", 1, [] { return QVariant(forwardTextLineCaptureLookbehind()); },
         [](const QVariant& v) { setForwardTextLineCaptureLookbehind(v.value<int>()); }},
        {"ForwardTextLineCapture/SearchRadius", 30, [] { return QVariant(forwardTextLineCaptureSearchRadius()); },
         [](const QVariant& v) { setForwardTextLineCaptureSearchRadius(v.value<int>()); }},
        {"ForwardTextLineCapture/StartOffset", 25, [] { return QVariant(forwardTextLineCaptureStartOffset()); },
         [](const QVariant& v) { setForwardTextLineCaptureStartOffset(v.value<int>()); }},
        {"ForwardTextLineCapture/FirstWord", false, [] { return QVariant(forwardTextLineCaptureFirstWord()); },
         [](const QVariant& v) { setForwardTextLineCaptureFirstWord(v.value<bool>()); }},
        {"BubbleCapture/Width", 500, [] { return QVariant(bubbleCaptureWidth()); },
         [](const QVariant& v) { setBubbleCaptureWidth(v.value<int>()); }},
        {"BubbleCapture/Height", 500, [] { return QVariant(bubbleCaptureHeight()); },
         [](const QVariant& v) { setBubbleCaptureHeight(v.value<int>()); }},
        {"CaptureBox/BackgroundColor", QColor(0, 128, 255, 60), [] { return QVariant(captureBoxBackgroundColor()); },
         [](const QVariant& v) { setCaptureBoxBackgroundColor(v.value<QColor>()); }},
        {"CaptureBox/BorderColor", QColor(0, 128, 255, 255), [] { return QVariant(captureBoxBorderColor()); },
         [](const QVariant& v) { setCaptureBoxBorderColor(v.value<QColor>()); }},
        {"Preview/Enabled", true, [] { return QVariant(previewEnabled()); },
         [](const QVariant& v) { setPreviewEnabled(v.value<bool>()); }},
        {"Preview/Position", QStringLiteral("Fixed - Top Left"), [] { return QVariant(previewPosition()); },
         [](const QVariant& v) { setPreviewPosition(v.value<QString>()); }},
        {"Preview/BackgroundColor", QColor(10, 10, 10, 255), [] { return QVariant(previewBackgroundColor()); },
         [](const QVariant& v) { setPreviewBackgroundColor(v.value<QColor>()); }},
        {"Preview/BorderColor", QColor(128, 128, 128, 255), [] { return QVariant(previewBorderColor()); },
         [](const QVariant& v) { setPreviewBorderColor(v.value<QColor>()); }},
        {"Preview/TextColor", QColor(200, 200, 200, 255), [] { return QVariant(previewTextColor()); },
         [](const QVariant& v) { setPreviewTextColor(v.value<QColor>()); }},
        {"Preview/TextFont", QFont(QStringLiteral("Arial"), 16), [] { return QVariant(previewTextFont()); },
         [](const QVariant& v) { setPreviewTextFont(v.value<QFont>()); }},
        {"Output/OutputClipboard", true, [] { return QVariant(outputClipboard()); },
         [](const QVariant& v) { setOutputClipboard(v.value<bool>()); }},
        {"Output/OutputPopup", true, [] { return QVariant(outputPopup()); },
         [](const QVariant& v) { setOutputPopup(v.value<bool>()); }},
        {"Output/KeepLineBreaks", true, [] { return QVariant(outputKeepLineBreaks()); },
         [](const QVariant& v) { setOutputKeepLineBreaks(v.value<bool>()); }},
        {"Output/LogFileEnable", false, [] { return QVariant(outputLogFileEnable()); },
         [](const QVariant& v) { setOutputLogFileEnable(v.value<bool>()); }},
        {"Output/LogFile", QString(), [] { return QVariant(outputLogFile()); },
         [](const QVariant& v) { setOutputLogFile(v.value<QString>()); }},
        {"Output/LogFormat", QStringLiteral("${capture}${linebreak}"), [] { return QVariant(outputLogFormat()); },
         [](const QVariant& v) { setOutputLogFormat(v.value<QString>()); }},
        {"Output/PopupTopmost", true, [] { return QVariant(outputPopupTopmost()); },
         [](const QVariant& v) { setOutputPopupTopmost(v.value<bool>()); }},
        {"Output/OutputPopupWindowSize", QSize(355, 165), [] { return QVariant(outputPopupWindowSize()); },
         [](const QVariant& v) { setOutputPopupWindowSize(v.value<QSize>()); }},
        {"Output/OutputPopupFont", QFont(QStringLiteral("Arial"), 12), [] { return QVariant(outputPopupFont()); },
         [](const QVariant& v) { setOutputPopupFont(v.value<QFont>()); }},
        {"Debug/SaveCaptureImage", false, [] { return QVariant(debugSaveCaptureImage()); },
         [](const QVariant& v) { setDebugSaveCaptureImage(v.value<bool>()); }},
        {"Debug/SaveEnhancedImage", false, [] { return QVariant(debugSaveEnhancedImage()); },
         [](const QVariant& v) { setDebugSaveEnhancedImage(v.value<bool>()); }},
        {"Debug/AppendTimestampToImage", false, [] { return QVariant(debugAppendTimestampToImage()); },
         [](const QVariant& v) { setDebugAppendTimestampToImage(v.value<bool>()); }},
        {"Debug/PrependCoords", false, [] { return QVariant(debugPrependCoords()); },
         [](const QVariant& v) { setDebugPrependCoords(v.value<bool>()); }},
        {"Translate/AddToClipboard", false, [] { return QVariant(translateAddToClipboard()); },
         [](const QVariant& v) { setTranslateAddToClipboard(v.value<bool>()); }},
        {"Translate/AddToPopup", false, [] { return QVariant(translateAddToPopup()); },
         [](const QVariant& v) { setTranslateAddToPopup(v.value<bool>()); }},
        {"Translate/Separator", QStringLiteral("Space"), [] { return QVariant(translateSeparator()); },
         [](const QVariant& v) { setTranslateSeparator(v.value<QString>()); }},
        {"Translate/ServerTimeout", 2000, [] { return QVariant(translateServerTimeout()); },
         [](const QVariant& v) { setTranslateServerTimeout(v.value<int>()); }},
        {"Speech/Enable", false, [] { return QVariant(speechEnable()); },
         [](const QVariant& v) { setSpeechEnable(v.value<bool>()); }},
        {"Speech/Volume", 70, [] { return QVariant(speechVolume()); },
         [](const QVariant& v) { setSpeechVolume(v.value<int>()); }},
        {"Misc/ShowWelcome", true, [] { return QVariant(miscShowWelcome()); },
         [](const QVariant& v) { setMiscShowWelcome(v.value<bool>()); }},
    };
    return rows;
}

class SettingsStore : public testing::Test {
protected:
    void SetUp() override {
        applyLumiscanIdentity();
        // Passing false also undoes the portable location that another test may have left behind,
        // since the location outlives the fixture. The temporary folder is new for each test, so
        // no values carry over.
        Settings::configureLocation(false, m_folder.path());
    }
    // The lister is a process-wide hook; without this reset the invented voices of one test would
    // still be offered to the next.
    void TearDown() override { Settings::setSpeechLocaleLister({}); }
    // QSettings builds an INI path as folder, organisation and application name, which is where
    // the doubled Lumiscan comes from.
    QString iniPath() const { return m_folder.filePath(QStringLiteral("Lumiscan/Lumiscan.ini")); }
    // Reads the raw bytes through QFile and not through QSettings, so a value still held in memory
    // does not count as written. A file that cannot be opened gives an empty array, which makes
    // the contains checks fail instead of crashing.
    QByteArray iniText() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Owns the folder and deletes it with its contents when the fixture is destroyed at the end of
    // each test.
    QTemporaryDir m_folder;
};

TEST_F(SettingsStore, EveryKeyHasItsDefaultOnAFreshStore) {
    // Guards the table itself: a new key with a getter needs a row here and a higher count,
    // otherwise the loops below would pass without ever touching it.
    EXPECT_EQ(keyRows().size(), 66u); // 67 keys, "Misc/Version" has no getter
    for (const KeyRow& row : keyRows())
        EXPECT_EQ(row.get(), row.defaultValue) << row.key;
    // Checked after every getter has run, so one that stored its default while reading would be
    // caught by the file it leaves.
    EXPECT_FALSE(QFile::exists(iniPath())) << "a getter writes nothing";
}

// Each row is set to a value that differs from its default, then checked through its getter and by
// key name in the file. The getter alone would not notice a setter and getter that agree on a
// wrong key; the key check does.
TEST_F(SettingsStore, SettersWriteTheirKeyAtOnce) {
    for (const KeyRow& row : keyRows()) {
        QVariant changed;
        // The type of the default selects the new value. A row of a type not listed here would
        // fall to the string branch, so a new type needs its own case.
        switch (row.defaultValue.userType()) {
        case QMetaType::Bool:
            changed = !row.defaultValue.toBool();
            break;
        case QMetaType::Int:
            // Adding 7 keeps the value different from any default, for example 1500 becomes 1507
            // and 70 becomes 77. Nothing clamps the result, so the getter must return exactly
            // that.
            changed = row.defaultValue.toInt() + 7;
            break;
        case QMetaType::Double:
            // Differs from the 3.5 default of the only double key, and the file check after the
            // loop looks for this very number.
            changed = 1.5;
            break;
        case QMetaType::QColor:
            changed = QColor(1, 2, 3, 4);
            break;
        case QMetaType::QFont:
            changed = QFont(QStringLiteral("DejaVu Sans"), 9);
            break;
        case QMetaType::QSize:
            changed = QSize(400, 200);
            break;
        default:
            // Works the key into the text, so every string key gets a value of its own and two
            // mixed-up keys cannot look alike.
            changed = QStringLiteral("Ctrl+Shift+F%1").arg(row.key);
        }
        row.set(changed);
        EXPECT_EQ(row.get(), changed) << row.key;
        // Another settings object (as another thread or a later run would open) sees the value in the file.
        QSettings file(iniPath(), QSettings::IniFormat);
        EXPECT_TRUE(file.contains(QLatin1String(row.key))) << row.key;
    }
    // Written separately because the version has a setter but no getter, so it has no row and can
    // only be seen in the file.
    setMiscVersion(QStringLiteral("4.5.1"));
    // Read from disk straight after the last setter, with no event loop running in between, so
    // each setter has to flush its own change.
    const QByteArray text = iniText();
    EXPECT_TRUE(text.contains("[Misc]\n")) << text.constData();
    EXPECT_TRUE(text.contains("Version=4.5.1\n"));
    EXPECT_TRUE(text.contains("[OCR]\n"));
    EXPECT_TRUE(text.contains("ScaleFactor=1.5\n"));
    // A QSize is stored in QSettings' own notation for variants. The type survives in the file,
    // which is how the getter gets a size back and not a string.
    EXPECT_TRUE(text.contains("OutputPopupWindowSize=@Size(400 200)\n"));
}

TEST_F(SettingsStore, FileSitsInTheLumiscanFolder) {
    setOcrLanguage(QStringLiteral("French"));
    EXPECT_TRUE(QFile::exists(iniPath()));
    // With a single key set, the section header is followed directly by that key, so the two lines
    // can be matched as one piece.
    EXPECT_TRUE(iniText().contains("[OCR]\nLanguage=French\n")) << iniText().constData();
}

TEST_F(SettingsStore, ValuesEditedByHandAreReadAsTheyAre) {
    // QFile does not create missing folders, and no setter has run yet that could have made this
    // one.
    QDir().mkpath(m_folder.filePath(QStringLiteral("Lumiscan")));
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[OCR]\nScaleFactor=12\n[TextLineCapture]\nLength=abc\n[Hotkey]\nWhitelist=Win+<Unmapped>\n");
    // Closing flushes the text, which has to be on disk before the first getter opens the store.
    file.close();
    EXPECT_DOUBLE_EQ(ocrScaleFactor(), 12.0); // no range is enforced on reading
    // Text that is no number converts to 0 and does not fall back to 1500: the default applies
    // only when the key is absent. Callers must therefore cope with a length of 0.
    EXPECT_EQ(textLineCaptureLength(), 0);
    EXPECT_EQ(hotkeyWhitelist(), QStringLiteral("Win+<Unmapped>"));
}

TEST_F(SettingsStore, ReplacementLists) {
    const ReplacementList& japanese = builtInJapaneseReplacements();
    ASSERT_EQ(japanese.size(), 24);
    EXPECT_EQ(japanese.at(0), qMakePair(QString::fromUtf8("カゝ"), QString::fromUtf8("か")));
    // The stored pattern is a backslash, a pipe and the character; the second backslash is only
    // C++ escaping. Together with the entries at 0 and 23 this pins the order, from the first to
    // the last of the 24.
    EXPECT_EQ(japanese.at(6), qMakePair(QString::fromUtf8("\\|二"), QString::fromUtf8("に")));
    EXPECT_EQ(japanese.at(23), qMakePair(QString::fromUtf8("ヮ"), QString::fromUtf8("ワ")));
    EXPECT_EQ(replacementList(QStringLiteral("Japanese")), japanese);
    EXPECT_TRUE(replacementList(QStringLiteral("French")).isEmpty());

    // A stored empty list for Japanese stays empty: the built-in list does not come back.
    setReplacementList(QStringLiteral("Japanese"), {});
    EXPECT_TRUE(replacementList(QStringLiteral("Japanese")).isEmpty());

    // The second pattern carries a backslash and a comma, both of which an INI file has to escape,
    // so equality after reading shows that the round trip keeps them.
    const ReplacementList french{{QStringLiteral("0"), QStringLiteral("o")},
                                 {QStringLiteral("\\s+,"), QStringLiteral(",")}};
    setReplacementList(QStringLiteral("French"), french);
    EXPECT_EQ(replacementList(QStringLiteral("French")), french);
    // Names with a slash make a deeper key, read back as written.
    setReplacementList(QStringLiteral("Math/Equations"), french);
    EXPECT_EQ(replacementList(QStringLiteral("Math/Equations")), french);

    // Uses the application's default store, so it lands in the same file as the getters and
    // setters. Writing the raw string bypasses setReplacementList, which is the way to store a
    // list with an odd number of parts.
    QSettings raw;
    // The literal is split after each separator because a hex escape takes as many hex digits as
    // follow: written in one piece, \x1Fb would be read as the single value 0x1FB. The parts a, b
    // and c give one pair, (a, b), and the c left without a partner is dropped.
    raw.setValue(QStringLiteral("Replacement/German"), QStringLiteral("a\x1F"
                                                                      "b\x1F"
                                                                      "c"));
    raw.sync();
    EXPECT_EQ(replacementList(QStringLiteral("German")), (ReplacementList{{QStringLiteral("a"), QStringLiteral("b")}}));
}

// With nothing stored, the target is English, except for English itself, which gets German so that
// a language is not translated into itself. The entry that switches translation off is stored and
// returned like any other name.
TEST_F(SettingsStore, TranslateTargets) {
    EXPECT_EQ(translateTarget(QStringLiteral("English")), QStringLiteral("German"));
    EXPECT_EQ(translateTarget(QStringLiteral("French")), QStringLiteral("English"));
    EXPECT_EQ(translateTarget(QStringLiteral("Chinese - Simplified")), QStringLiteral("English"));
    setTranslateTarget(QStringLiteral("Chinese - Simplified"), QStringLiteral("<Do Not Translate>"));
    EXPECT_EQ(translateTarget(QStringLiteral("Chinese - Simplified")), QStringLiteral("<Do Not Translate>"));
}

TEST_F(SettingsStore, SpeechSettingsAreFixedOnFirstUse) {
    // The list is arranged so that each rule decides something: French appears three times, fr_CA
    // has no voice, and the last French locale has two.
    Settings::setSpeechLocaleLister([] {
        return QList<SpeechLocale>{
            {QStringLiteral("French"), QStringLiteral("fr_FR"), {QStringLiteral("Hortense")}},
            {QStringLiteral("English"), QStringLiteral("en_GB"), {QStringLiteral("Alan")}},
            {QStringLiteral("French"), QStringLiteral("fr_CA"), {}},
            {QStringLiteral("French"), QStringLiteral("fr_BE"), {QStringLiteral("Lucie"), QStringLiteral("Marc")}}};
    });
    QString locale, voice;
    // Both start at 9 so that the zeros checked below must have been written by the call and
    // cannot be left over from initialisation.
    int rate = 9, pitch = 9;
    speechSettings(QStringLiteral("French"), locale, voice, rate, pitch);
    // The last matching locale that has a voice wins.
    EXPECT_EQ(locale, QStringLiteral("fr_BE"));
    // Within the chosen locale the first voice is taken: Lucie, not Marc.
    EXPECT_EQ(voice, QStringLiteral("Lucie"));
    EXPECT_EQ(rate, 0);
    EXPECT_EQ(pitch, 0);
    // Reading has a side effect here, unlike the plain getters: the first lookup stores its
    // choice, and later calls use that instead of choosing again.
    EXPECT_TRUE(iniText().contains("Voice=Lucie")) << iniText().constData();

    speechSettings(QStringLiteral("Chinese - Simplified"), locale, voice, rate, pitch);
    // No listed locale matches this language, so both names come back as the disabled marker and
    // not as empty strings.
    EXPECT_EQ(locale, QStringLiteral("<Disabled>"));
    EXPECT_EQ(voice, QStringLiteral("<Disabled>"));

    // Once stored, the engine is not asked again.
    Settings::setSpeechLocaleLister([] { return QList<SpeechLocale>{}; });
    setSpeechSettings(QStringLiteral("French"), QStringLiteral("fr_FR"), QStringLiteral("Hortense"), 5, -3);
    speechSettings(QStringLiteral("French"), locale, voice, rate, pitch);
    EXPECT_EQ(voice, QStringLiteral("Hortense"));
    EXPECT_EQ(rate, 5);
    EXPECT_EQ(pitch, -3);
}

// A settings file far too big, another program's file or a pipe in its place is kept aside, not rewritten with the
// defaults; a sound one stays and keeps its values.
TEST_F(SettingsStore, ADamagedOrForeignFileIsKeptAsideNotRewritten) {
    QDir().mkpath(QFileInfo(iniPath()).path());
    // Looks at the folder anew on each call. QDir::System is needed because Qt counts a pipe as a
    // system file and leaves it out of a listing made with AllEntries alone.
    const auto asides = [&] {
        return QDir(QFileInfo(iniPath()).path())
            .entryList({QStringLiteral("Lumiscan.ini.damaged-*")}, QDir::AllEntries | QDir::System);
    };
    struct Case {
        const char* name;
        // Puts the damaged object at the INI path. It expects that path to be free, which the
        // removal at the end of each round ensures.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"200 MB",
         [&] {
             hostile::Spit(QFile::encodeName(iniPath()).toStdString(), "[OCR]\nLanguage=German\n");
             // Grows the sound file to 200 × 2^20 = 209,715,200 bytes, the added part reading as
             // zeros. The beginning remains valid INI text, so only the size can mark it as
             // damaged.
             std::filesystem::resize_file(QFile::encodeName(iniPath()).toStdString(), 200ull << 20);
         }},
        {"a picture",
         [&] {
             hostile::Spit(QFile::encodeName(iniPath()).toStdString(),
                           std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
         }},
        {"a pipe", [&] { hostile::Make(QFile::encodeName(iniPath()).toStdString(), hostile::NotAFile::Pipe); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        bool done = false;
        // Opening a pipe for reading blocks until something opens it for writing, so the check has
        // to run under a time limit or a mistake would hang the whole test program.
        ASSERT_TRUE(hostile::ReturnsInTime([&] { done = !Settings::setAsideDamagedFile().isEmpty(); },
                                           QFile::encodeName(iniPath()).toStdString()));
        EXPECT_TRUE(done);
        // The expected count grows by one each round, 1, 2, 3, because earlier copies stay in the
        // folder. A new copy must therefore never take the name of an older one, even when they
        // are made in quick succession.
        EXPECT_EQ(asides().size(), ++n);
        // The bad file has to be moved and not copied: if it were still in place, the setter below
        // would write into it.
        EXPECT_FALSE(QFileInfo::exists(iniPath()));
        setOcrLanguage(QStringLiteral("French"));
        EXPECT_EQ(ocrLanguage(), QStringLiteral("French"));
        // Frees the path for the next case, where creating a pipe would fail on an existing file.
        QFile::remove(iniPath());
    }
    // A sound file stays as it is; its path is the one QSettings uses.
    setOcrLanguage(QStringLiteral("Italian"));
    EXPECT_EQ(settingsFilePath(), QSettings().fileName());
    // An empty result means nothing was set aside; otherwise the call returns a non-empty one.
    EXPECT_TRUE(Settings::setAsideDamagedFile().isEmpty());
    EXPECT_EQ(ocrLanguage(), QStringLiteral("Italian"));
}

// A settings file that is a link is written through it: the link stays, the file it names gets the values.
TEST_F(SettingsStore, ALinkedSettingsFileIsWrittenThroughTheLink) {
    QDir().mkpath(QFileInfo(iniPath()).path());
    const QString real = m_folder.filePath(QStringLiteral("partage/reglages.ini"));
    QDir().mkpath(QFileInfo(real).path());
    hostile::Spit(QFile::encodeName(real).toStdString(), "[OCR]\nLanguage=German\n");
    // The first argument is the existing file and the second the link to create, so the INI path
    // becomes the link.
    ASSERT_TRUE(QFile::link(real, iniPath()));
    // Being a link is no reason to set a file aside; what counts is the sound content behind it.
    EXPECT_TRUE(Settings::setAsideDamagedFile().isEmpty());
    EXPECT_EQ(ocrLanguage(), QStringLiteral("German"));
    setOcrLanguage(QStringLiteral("French"));
    EXPECT_TRUE(QFileInfo(iniPath()).isSymLink());
    EXPECT_NE(hostile::Slurp(QFile::encodeName(real).toStdString()).find("French"), std::string::npos);
}

TEST_F(SettingsStore, PortableModePutsTheFileBesideTheProgram) {
    // Replaces the location chosen in SetUp. The next fixture's SetUp switches portable mode off
    // again.
    Settings::configureLocation(true);
    setOcrLanguage(QStringLiteral("French"));
    const QString portableFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Lumiscan/Lumiscan.ini");
    EXPECT_TRUE(QFile::exists(portableFile));
    EXPECT_FALSE(QFile::exists(iniPath()));
    // This file lies beside the test program, outside the temporary folder, so nothing else
    // deletes it. Left behind, it would feed its French value to a later run in portable mode.
    QFile::remove(portableFile);
    // rmdir removes only an empty folder, so the file has to go first, and anything else stored
    // there stays.
    QDir().rmdir(QCoreApplication::applicationDirPath() + QStringLiteral("/Lumiscan"));
}

// Names are matched with their exact case: "Line Break" gives a carriage return and line feed,
// while "line break" is unknown. Unknown and empty names both fall back to a single space, so a
// setting edited by hand still separates the texts.
TEST(SeparatorText, Names) {
    const std::pair<const char*, const char*> cases[] = {
        {"Space", " "},     {"Tab", "\t"}, {"Line Break", "\r\n"}, {"Comma", ","},
        {"Semicolon", ";"}, {"Pipe", "|"}, {"line break", " "},    {"", " "}};
    for (const auto& [name, text] : cases)
        EXPECT_EQ(getSeparatorText(QString::fromLatin1(name)), QString::fromLatin1(text)) << name;
}

} // namespace

// The program has its own main because the tests need a QCoreApplication, for instance to find the
// program's folder in portable mode. GoogleTest goes first so that it can take its own options out
// of argc and argv before Qt sees them.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
