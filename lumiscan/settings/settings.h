// Lumiscan's settings store: one getter and one setter per INI key, and the per-language keys.
#pragma once

#include "lumiscan/core/text_post_processor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Each accessor opens its own default QSettings, reads or writes one key and closes it: nothing is cached, so a
// value written anywhere is seen by the next getter, on any thread.
namespace Settings {

// Makes INI the default format, and in portable mode puts the file under the program folder
// ("<program folder>/Lumiscan/Lumiscan.ini"); otherwise it lies in the user's INI folder (~/.config/Lumiscan).
// A folder given (tests) takes the place of the user's INI folder. Call once at start, before the first accessor.
void configureLocation(bool portable, const QString& folder = QString());

// The settings file's path, found without opening it.
QString settingsFilePath();

// A settings file that cannot be kept as it is (far too big, another program's file, not text, a pipe or a folder
// in its place) is moved aside as "<file>.damaged-<ms>" rather than rewritten with the defaults by the first
// write; returns where it went, or nothing when the file is sound or absent. configureLocation calls it.
QString setAsideDamagedFile();

// Hotkey
QString hotkeyCaptureBox();
void setHotkeyCaptureBox(const QString& value);
QString hotkeyReCaptureLast();
void setHotkeyReCaptureLast(const QString& value);
QString hotkeyTextLineCapture();
void setHotkeyTextLineCapture(const QString& value);
QString hotkeyForwardTextLineCapture();
void setHotkeyForwardTextLineCapture(const QString& value);
QString hotkeyBubbleCapture();
void setHotkeyBubbleCapture(const QString& value);
QString hotkeyLang1();
void setHotkeyLang1(const QString& value);
QString hotkeyLang2();
void setHotkeyLang2(const QString& value);
QString hotkeyLang3();
void setHotkeyLang3(const QString& value);
QString hotkeyTextOrientation();
void setHotkeyTextOrientation(const QString& value);
QString hotkeyWhitelist();
void setHotkeyWhitelist(const QString& value);
QString hotkeyBlacklist();
void setHotkeyBlacklist(const QString& value);

// OCR
QString ocrLanguage();
void setOcrLanguage(const QString& value);
QString ocrQuickAccessLang1();
void setOcrQuickAccessLang1(const QString& value);
QString ocrQuickAccessLang2();
void setOcrQuickAccessLang2(const QString& value);
QString ocrQuickAccessLang3();
void setOcrQuickAccessLang3(const QString& value);
QString ocrTextOrientation();
void setOcrTextOrientation(const QString& value);
bool ocrEnableWhitelist();
void setOcrEnableWhitelist(bool value);
QString ocrWhitelist();
void setOcrWhitelist(const QString& value);
bool ocrEnableBlacklist();
void setOcrEnableBlacklist(bool value);
QString ocrBlacklist();
void setOcrBlacklist(const QString& value);
QString ocrTesseractConfigFile();
void setOcrTesseractConfigFile(const QString& value);
double ocrScaleFactor();
void setOcrScaleFactor(double value);
bool ocrDeskew();
void setOcrDeskew(bool value);
bool ocrTrim();
void setOcrTrim(bool value);

// TextLineCapture
int textLineCaptureLength();
void setTextLineCaptureLength(int value);
int textLineCaptureWidth();
void setTextLineCaptureWidth(int value);
int textLineCaptureLookahead();
void setTextLineCaptureLookahead(int value);
int textLineCaptureLookbehind();
void setTextLineCaptureLookbehind(int value);
int textLineCaptureSearchRadius();
void setTextLineCaptureSearchRadius(int value);

// ForwardTextLineCapture
int forwardTextLineCaptureLength();
void setForwardTextLineCaptureLength(int value);
int forwardTextLineCaptureWidth();
void setForwardTextLineCaptureWidth(int value);
int forwardTextLineCaptureLookahead();
void setForwardTextLineCaptureLookahead(int value);
int forwardTextLineCaptureLookbehind();
void setForwardTextLineCaptureLookbehind(int value);
int forwardTextLineCaptureSearchRadius();
void setForwardTextLineCaptureSearchRadius(int value);
int forwardTextLineCaptureStartOffset();
void setForwardTextLineCaptureStartOffset(int value);
bool forwardTextLineCaptureFirstWord();
void setForwardTextLineCaptureFirstWord(bool value);

// BubbleCapture
int bubbleCaptureWidth();
void setBubbleCaptureWidth(int value);
int bubbleCaptureHeight();
void setBubbleCaptureHeight(int value);

// CaptureBox
QColor captureBoxBackgroundColor();
void setCaptureBoxBackgroundColor(const QColor& value);
QColor captureBoxBorderColor();
void setCaptureBoxBorderColor(const QColor& value);

// Preview
bool previewEnabled();
void setPreviewEnabled(bool value);
QString previewPosition();
void setPreviewPosition(const QString& value);
QColor previewBackgroundColor();
void setPreviewBackgroundColor(const QColor& value);
QColor previewBorderColor();
void setPreviewBorderColor(const QColor& value);
QColor previewTextColor();
void setPreviewTextColor(const QColor& value);
QFont previewTextFont();
void setPreviewTextFont(const QFont& value);

// Output
bool outputClipboard();
void setOutputClipboard(bool value);
bool outputPopup();
void setOutputPopup(bool value);
bool outputKeepLineBreaks();
void setOutputKeepLineBreaks(bool value);
bool outputLogFileEnable();
void setOutputLogFileEnable(bool value);
QString outputLogFile();
void setOutputLogFile(const QString& value);
QString outputLogFormat();
void setOutputLogFormat(const QString& value);
bool outputPopupTopmost();
void setOutputPopupTopmost(bool value);
QSize outputPopupWindowSize();
void setOutputPopupWindowSize(const QSize& value);
QFont outputPopupFont();
void setOutputPopupFont(const QFont& value);

// Debug
bool debugSaveCaptureImage();
void setDebugSaveCaptureImage(bool value);
bool debugSaveEnhancedImage();
void setDebugSaveEnhancedImage(bool value);
bool debugAppendTimestampToImage();
void setDebugAppendTimestampToImage(bool value);
bool debugPrependCoords();
void setDebugPrependCoords(bool value);

// Translate
bool translateAddToClipboard();
void setTranslateAddToClipboard(bool value);
bool translateAddToPopup();
void setTranslateAddToPopup(bool value);
QString translateSeparator();
void setTranslateSeparator(const QString& value);
int translateServerTimeout();
void setTranslateServerTimeout(int value);

// Speech
bool speechEnable();
void setSpeechEnable(bool value);
int speechVolume();
void setSpeechVolume(int value);

// Misc
bool miscShowWelcome();
void setMiscShowWelcome(bool value);
void setMiscVersion(const QString& value);

// Per-language keys; the language is an OCR display name such as "French" or "Chinese - Simplified".
ReplacementList replacementList(const QString& language);
void setReplacementList(const QString& language, const ReplacementList& list);
// The built-in corrections of look-alike characters for Japanese (24 pairs), the default of its list.
const ReplacementList& builtInJapaneseReplacements();

// Fills locale, voice, rate and pitch; a language whose voice was never stored gets the last speech locale whose
// language name starts with the OCR language name (and its first voice), or "<Disabled>", and that is stored.
void speechSettings(const QString& language, QString& locale, QString& voice, int& rate, int& pitch);
void setSpeechSettings(const QString& language, const QString& locale, const QString& voice, int rate, int pitch);

QString translateTarget(const QString& language);
void setTranslateTarget(const QString& language, const QString& target);

// The speech engine's locales as speechSettings walks them, in the engine's order.
struct SpeechLocale {
    QString languageName; // English name of the locale's language, such as "French"
    QString localeName;   // language and country codes, such as "fr_FR"
    QStringList voices;   // voice names in the engine's order
};
using SpeechLocaleLister = std::function<QList<SpeechLocale>()>;
// The speech engine's locales and voices (through the lister when one is set).
QList<SpeechLocale> speechLocales();
// Replaces the lister (Qt's default text-to-speech engine); an empty function restores it. For tests.
void setSpeechLocaleLister(SpeechLocaleLister lister);

} // namespace Settings

// The characters between the OCR text and its translation for a separator name ("Space", "Tab", "Line Break"...).
QString getSeparatorText(const QString& name);
