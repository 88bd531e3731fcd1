// The prompter: scrolling the text one step per tick of timer 211, its colours, font, line and character spacing,
// the editor's text and text files taken in, the colour window, and the settings file "defautcue2.cm".
#include "morello2/tools/prompter.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"
#include "platform/system/text_encoding.h"
#include "platform/ui/dialog_service.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstring>

// OnFont and LoadDefaults both fill this record, but OnFont alone sets the flag below. A record
// read from the settings file is therefore kept and saved again, while ApplyFormat leaves it
// unapplied until a font is chosen in this run.
PrompterCharFormatBytes g_prompterCharFormat{};
int g_prompterFontChosen = 0;

namespace {

// The limit is 64 MiB, or 67,108,864 bytes, and is passed to the file reader in LoadFile.
constexpr std::uintmax_t kMaxTextFile = 64u << 20; // a text for the prompter, not a library
constexpr int kFlashMs = 50;

// The low byte goes first whatever the machine's own byte order: 0x12345678 is written as 78 56 34
// 12.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const std::uint8_t* p) {
    // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

void SetU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t((v >> (8 * i)) & 0xFF);
}

QColor ToQColor(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

platform::ColorRef FromQColor(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// A short border on a picture, as the prompter's buttons acknowledge a click.
void Flash(platform::ui::Dialog& dialog, int id) {
    // The control is also the timer's context object, so Qt drops the callback if the control is
    // destroyed during the 50 ms. The flash ends by clearing the control's whole style sheet, so a
    // control passed here must not depend on one of its own.
    if (QWidget* control = dialog.Control(id)) {
        control->setStyleSheet(QStringLiteral("border: 1px solid black;"));
        QTimer::singleShot(kFlashMs, control, [control] { control->setStyleSheet(QString()); });
    }
}

// The sample file of a character spacing preset.
std::string SamplePath(int n) {
    // Callers pass a list index plus one. An index of -1 becomes 0 here and falls back to the
    // first sample, as does anything above 5.
    if (n < 1 || n > 5) n = 1;
    return g_appFolder + "/cext" + std::to_string(n);
}

// Runs with the text's redrawing off, then redraws once.
template <class F> void WithoutRedraw(platform::RichEdit* text, F&& work) {
    if (!text) return;
    // The former state is restored rather than redrawing simply switched on, so a call made while
    // redrawing is already off leaves it off.
    const bool was = text->IsRedrawOn();
    text->SetRedraw(false);
    work();
    text->SetRedraw(was);
}

} // namespace

PrompterCharFormatBytes PrompterCharFormatToBytes(const platform::CharFormat& format) {
    // The record starts out all zero, which supplies the face's terminator and the two padding
    // bytes at 58 and 59 without further writes.
    PrompterCharFormatBytes bytes{};
    SetU32(&bytes[0], 60);
    SetU32(&bytes[4], format.mask);
    SetU32(&bytes[8], format.effects);
    SetU32(&bytes[12], std::uint32_t(format.height));
    SetU32(&bytes[16], std::uint32_t(format.offset));
    SetU32(&bytes[20], format.textColor);
    bytes[24] = format.charSet;
    bytes[25] = format.pitchAndFamily;
    // The face occupies bytes 26 to 57. At most 31 characters are copied, so byte 57 stays zero
    // and ends the longest name.
    std::memcpy(&bytes[26], format.faceName.data(), std::min<size_t>(format.faceName.size(), 31));
    return bytes;
}

platform::CharFormat PrompterCharFormatFromBytes(const PrompterCharFormatBytes& bytes) {
    platform::CharFormat format;
    // The size field at byte 0 is not checked. A record that is all zero gives an empty mask, so
    // the resulting format changes nothing when it is applied.
    format.mask = GetU32(&bytes[4]);
    format.effects = GetU32(&bytes[8]);
    // The cast back to int restores negative values, which were stored as their 32-bit unsigned
    // pattern.
    format.height = int(GetU32(&bytes[12]));
    format.offset = int(GetU32(&bytes[16]));
    format.textColor = GetU32(&bytes[20]);
    format.charSet = bytes[24];
    format.pitchAndFamily = bytes[25];
    // The face is read up to its terminator, never past its 32 bytes.
    const char* face = reinterpret_cast<const char*>(&bytes[26]);
    format.faceName.assign(face, strnlen(face, 32));
    // Only what the record holds: size, face, colour, character set, offset and the four styles.
    format.mask &= platform::kCfmSize | platform::kCfmFace | platform::kCfmColor | platform::kCfmCharSet |
                   platform::kCfmOffset | platform::kCfmBold | platform::kCfmItalic | platform::kCfmUnderline |
                   platform::kCfmStrikeOut;
    return format;
}

std::string PrompterSettingsRecord::ToBytes() const {
    // The order here is the file format and must match FromBytes: two colours of 4 bytes, the
    // 60-byte character format and four numbers of 4 bytes, 84 bytes in all.
    std::string out;
    PutU32(out, backgroundColour);
    PutU32(out, textColour);
    out.append(reinterpret_cast<const char*>(charFormat.data()), charFormat.size());
    PutU32(out, std::uint32_t(charSpacingItem));
    PutU32(out, std::uint32_t(lineSpacingItem));
    PutU32(out, std::uint32_t(useEditorSettings));
    PutU32(out, std::uint32_t(sliderPosition));
    return out;
}

int PrompterSettingsRecord::FromBytes(const std::string& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    int fields = 0;
    size_t at = 0;
    // Reads the next four bytes if they are all there. Otherwise it changes neither the target nor
    // the position, which is how a cut file leaves the remaining fields alone.
    const auto u32 = [&](std::uint32_t& v) {
        if (at + 4 > n) return false;
        v = GetU32(p + at);
        at += 4;
        ++fields;
        return true;
    };
    if (!u32(backgroundColour) || !u32(textColour)) return fields;
    // The character format is taken whole or not at all. A file of 50 bytes gives 2 fields; one of
    // 70 bytes gives 3, because only two bytes are left after the first 68.
    if (at + charFormat.size() > n) return fields;
    std::memcpy(charFormat.data(), p + at, charFormat.size());
    at += charFormat.size();
    ++fields;
    // The last four fields are signed, so they pass through this unsigned variable and are
    // assigned after a successful read.
    std::uint32_t v = 0;
    if (!u32(v)) return fields;
    charSpacingItem = std::int32_t(v);
    if (!u32(v)) return fields;
    lineSpacingItem = std::int32_t(v);
    if (!u32(v)) return fields;
    useEditorSettings = std::int32_t(v);
    if (!u32(v)) return fields;
    sliderPosition = std::int32_t(v);
    return fields;
}

// ---- the prompter ----

CCue::CCue(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, prompterid::kPlay, [this] { OnPlay(); });
    On(Notify::Clicked, prompterid::kStop, [this] { OnStop(); });
    On(Notify::Clicked, prompterid::kRewind, [this] { OnRewind(); });
    On(Notify::Clicked, prompterid::kOpenSettings, [this] { OnOpenSettings(); });
    On(Notify::Clicked, prompterid::kOpenFile, [this] { OnOpenFile(); });
    On(Notify::Clicked, prompterid::kUseEditorSettings, [this] { OnUseEditorSettings(); });
    On(Notify::Clicked, prompterid::kTransfer, [this] { OnTransferText(); });
    On(Notify::Scroll, prompterid::kSpeed, [this] { OnSpeedChange(); });
}

platform::RichEdit* CCue::TextControl() const {
    return ControlAs<platform::RichEdit>(prompterid::kText);
}

void CCue::OnInitDialog() {
    useEditorSettings = 0;
    backgroundColour = platform::Rgb(63, 63, 105);
    textColour = platform::Rgb(255, 255, 0);
    faceName = "Arial";
    pointSize = 24;
    scrollInterval = 50;
    scrolling = 0;
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
}

void CCue::OnTimer(unsigned id) {
    // Timers other than the scrolling one belong to the base dialog and are passed on to it.
    if (id != kScrollTimer) {
        platform::ui::Dialog::OnTimer(id);
        return;
    }
    platform::RichEdit* text = TextControl();
    if (!text) return;
    // scrollStep holds the wanted bar position with its sign reversed. From 10, a tick takes it to
    // -11 and sets the bar to 11. With a maximum of 200, setting 201 leaves the bar at 200, and
    // the next tick sees 200 < 201 and stops. Moving the bar back by hand during scrolling stops
    // it in the same way, while moving it forward is undone by the next tick.
    QScrollBar* bar = text->verticalScrollBar();
    // The last step did not move the text: its end is reached.
    if (bar->value() < -scrollStep) {
        KillTimer(kScrollTimer);
        scrolling = 0;
        return;
    }
    --scrollStep;
    scrolling = 1;
    bar->setValue(-scrollStep);
}

void CCue::OnPlay() {
    Flash(*this, prompterid::kPlay);
    platform::RichEdit* text = TextControl();
    if (!text) return;
    // Scrolling starts from where the bar stands now, so Play resumes after a stop and respects a
    // position chosen by hand.
    scrollStep = -text->verticalScrollBar()->value();
    // A text of 10 characters or fewer does not start the timer; 11 are enough.
    if (text->GetTextLength() > 10) {
        SetTimer(kScrollTimer, unsigned(std::max(1, scrollInterval)));
        scrolling = 1;
    }
}

void CCue::OnStop() {
    KillTimer(kScrollTimer);
    scrolling = 0;
    Flash(*this, prompterid::kStop);
}

void CCue::OnRewind() {
    Flash(*this, prompterid::kRewind);
    // The step and the bar must go back together. If the bar alone returned to 0, the next tick
    // would take it for the end of the text and stop. The timer is left running, so a scroll under
    // way carries on from the top.
    scrollStep = 0;
    if (platform::RichEdit* text = TextControl()) text->verticalScrollBar()->setValue(0);
}

// Slider position 101 gives 50 ms, the interval set by OnInitDialog. Positions of 150 and beyond
// are held at 1 ms.
void CCue::OnSpeedChange() {
    // 151 ms a step at the slow end of the slider, 1 ms less for each step towards the fast end.
    scrollInterval = std::max(1, 151 - Pos(prompterid::kSpeed));
    // The timer is set again under the same number to take the new pace. The test keeps a move of
    // the slider from starting a scroll that is stopped.
    if (scrolling) SetTimer(kScrollTimer, unsigned(scrollInterval));
    SaveDefaults();
}

void CCue::ApplyFormat() {
    platform::RichEdit* text = TextControl();
    if (!text) return;
    // Formatting covers the whole text, so the user's selection is noted here and put back at the
    // end.
    const platform::CharRange kept = text->GetSel();
    const int length = text->GetTextLength();
    // The chosen font goes on first because the format below overrides its size, face, colour and
    // underline. Bold, italic and strike-out are not in that second mask, so they survive from
    // this one.
    if (g_prompterFontChosen) text->SetCharFormatRange(0, length, PrompterCharFormatFromBytes(g_prompterCharFormat));
    platform::CharFormat format;
    format.mask = platform::kCfmSize | platform::kCfmColor | platform::kCfmFace | platform::kCfmBackColor |
                  platform::kCfmUnderline;
    // Heights are in twips, twenty to a point: 24 points give 480.
    format.height = pointSize * 20;
    format.faceName = faceName;
    format.textColor = textColour;
    format.backColor = backgroundColour;
    // With underline in the mask and no effect set, any underlining in the text is removed.
    format.effects = 0;
    text->SetCharFormatRange(0, length, format);
    // New text typed into the prompter takes the same looks.
    platform::CharFormat typing = text->GetDefaultCharFormat();
    typing.mask |= format.mask;
    typing.height = format.height;
    typing.faceName = faceName;
    typing.textColor = textColour;
    typing.backColor = backgroundColour;
    // The automatic colour flags must be cleared, because in a rich edit format they take
    // precedence over the explicit text and background colours.
    typing.effects &= ~(platform::kCfeUnderline | platform::kCfeAutoColor | platform::kCfeAutoBackColor);
    text->SetDefaultCharFormat(typing);
    text->SetBackgroundColor(false, backgroundColour);
    // Text typed where nothing sets its colour (an empty prompter) is drawn in the prompter's colour too.
    QPalette colours = text->palette();
    colours.setColor(QPalette::Text, ToQColor(textColour));
    text->setPalette(colours);
    text->SetSel(kept);
}

void CCue::ApplyLineSpacing() {
    platform::RichEdit* text = TextControl();
    if (!text) return;
    const int item = PrompterColourWindow ? PrompterColourWindow->CurSel(promptercolourid::kLineSpacing) : 0;
    WithoutRedraw(text, [&] {
        platform::ParaFormat para;
        para.mask = platform::kPfmLineSpacing;
        para.lineSpacingRule = platform::kLineSpacingTwentieths;
        // The rule counts in twentieths of a line: item 0 gives 20, single spacing, and item 3
        // gives 80, four lines. An item outside 0 to 3 falls back to single spacing.
        para.lineSpacing = item >= 0 && item <= 3 ? 20 * (item + 1) : 20;
        text->SetParaFormatRange(0, text->GetTextLength(), para);
    });
}

void CCue::ApplyCharSpacing() {
    const int item = PrompterColourWindow ? PrompterColourWindow->CurSel(promptercolourid::kCharSpacing) : 0;
    // The list counts from 0 and the sample files from 1, hence the added one. The control is
    // checked for null by WithoutRedraw, which then skips the work.
    WithoutRedraw(TextControl(), [&] { ApplyCharSpacingPreset(item + 1); });
}

void CCue::ApplyCharSpacingValue(int spacingTwips) {
    platform::RichEdit* text = TextControl();
    if (!text) return;
    const platform::CharRange kept = text->GetSel();
    platform::CharFormat spacing;
    spacing.mask = platform::kCfmSpacing;
    spacing.spacing = spacingTwips;
    text->SetCharFormatRange(0, text->GetTextLength(), spacing);
    // The default format takes the spacing too, so that newly typed text matches the text already
    // there.
    platform::CharFormat typing = text->GetDefaultCharFormat();
    typing.mask |= platform::kCfmSpacing;
    typing.spacing = spacingTwips;
    text->SetDefaultCharFormat(typing);
    // The selection is reduced to its start here: a selection from 5 to 9 becomes a caret at 5.
    text->SetSel(kept.min, kept.min);
}

bool CCue::ApplyCharSpacingPreset(int n) {
    // Samples are small RTF files, read with a limit of 1 MiB.
    const platform::FileRead sample = platform::ReadWholeFile1252(SamplePath(n), 1u << 20);
    if (!sample.ok()) return false;
    // The sample is read in a scratch control of its own: neither the clipboard nor the pupil's text is touched.
    platform::RichEdit scratch;
    scratch.StreamInRtf(sample.bytes);
    const platform::CharFormat format = scratch.GetCharFormatRange(0, scratch.GetTextLength());
    // If the sample's whole range reports no spacing, the prompter keeps the one it has. This test
    // comes before the window is raised, so a failed preset does not disturb the focus either.
    if (!(format.mask & platform::kCfmSpacing)) return false;
    raise();
    if (platform::RichEdit* text = TextControl()) text->setFocus();
    ApplyCharSpacingValue(format.spacing);
    return true;
}

void CCue::ResetCharSpacing() {
    ApplyCharSpacingPreset(1);
}

void CCue::ApplyTextSettings(int useEditor) {
    if (!useEditor) {
        // These three steps work on separate properties: ApplyFormat leaves spacing out of its
        // mask, and the two spacing steps set nothing else.
        ApplyFormat();
        ApplyLineSpacing();
        ApplyCharSpacing();
        return;
    }
    const int letterItem = TextSpacingWindow ? TextSpacingWindow->CurSel(layoutid::kLetterSpacing) : 0;
    // The letter spacing comes from the editor's spacing window through the same sample files. It
    // is applied before the check for an active view, so it takes effect even when there is no
    // view to copy a format from.
    ApplyCharSpacingPreset(letterItem + 1);
    platform::RichEdit* text = TextControl();
    CMorello2View* view = GetActiveEditView();
    if (!text || !view) return;
    // One format, that of the view's current selection, is laid over the whole prompter text;
    // differences inside the editor's text are not carried over by this path.
    platform::CharFormat format = view->GetSelectionCharFormat();
    // Putting underline in the mask and clearing its effect removes underlining, whatever the
    // editor's selection has.
    format.mask |= platform::kCfmUnderline;
    format.effects &= ~platform::kCfeUnderline;
    format.mask &= ~platform::kCfmSpacing; // the spacing is the preset's
    const platform::CharRange kept = text->GetSel();
    text->SetCharFormatRange(0, text->GetTextLength(), format);
    text->SetSel(kept);
    // The prompter's own background colour gives way to white here, but the backgroundColour field
    // is untouched, so ApplyFormat can bring it back when the box is unticked.
    text->SetBackgroundColor(false, platform::Rgb(255, 255, 255));
}

void CCue::OnUseEditorSettings() {
    useEditorSettings = IsChecked(prompterid::kUseEditorSettings) ? 1 : 0;
    ApplyTextSettings(useEditorSettings);
    SaveDefaults();
}

void CCue::OnTransferText() {
    CMorello2View* view = GetActiveEditView();
    platform::RichEdit* text = TextControl();
    if (!view || !text) return;
    // The editor's whole text, formats included, goes straight across: the pupil's clipboard is left alone.
    const std::string rtf = view->StreamOutRtf();
    text->StreamInRtf(rtf);
    text->SetSel(0, 0);
    // If a scroll has already moved past the top, its next tick finds the bar behind scrollStep
    // and ends it.
    text->verticalScrollBar()->setValue(0);
    useEditorSettings = IsChecked(prompterid::kUseEditorSettings) ? 1 : 0;
    // With the box ticked, the text keeps the formats it arrived with. Otherwise the prompter's
    // own font, colours and spacing replace them.
    if (!useEditorSettings) ApplyTextSettings(0);
}

void CCue::OnOpenSettings() {
    if (!PrompterColourWindow) return;
    // The swatches are refreshed from the prompter's fields before the window is shown, since
    // those fields hold the current colours.
    PrompterColourWindow->ShowSwatch(promptercolourid::kBackgroundSwatch, backgroundColour);
    PrompterColourWindow->ShowSwatch(promptercolourid::kTextSwatch, textColour);
    Flash(*this, prompterid::kOpenSettings);
    PrompterColourWindow->ShowWindow();
}

void CCue::OnOpenFile() {
    Flash(*this, prompterid::kOpenFile);
    const QString chosen = platform::ui::GetOpenFileName(
        QString(), QString::fromUtf8(" *.txt; *.rtf; *.docx; *.odt; *.html;*.epub; *.mobi; *.azw "
                                     "|*.txt;*.rtf;*.docx;*.odt;*.htm;*.html;*.epub;*.mobi;*.azw;*.azw3;*.azw4;"
                                     "|Tous les fichiers (*.*)|*.*||"));
    if (!chosen.isEmpty()) LoadFile(platform::ToCp1252(chosen));
    // LoadFile applies the font and colours but not the spacing, so the saved settings are applied
    // again to the new text. This also runs when the file dialog was cancelled.
    LoadDefaults();
    raise();
    activateWindow();
}

bool CCue::LoadFile(const std::string& path) {
    platform::RichEdit* text = TextControl();
    if (!text) return false;
    // The file is read completely before the control is touched, so a failed read leaves the
    // former text in place.
    const platform::FileRead file = platform::ReadWholeFile1252(path, kMaxTextFile);
    if (!file.ok()) {
        platform::ui::Warning(QString::fromUtf8("Impossible d'ouvrir le fichier %1").arg(platform::FromCp1252(path)));
        return false;
    }
    // Only the last three bytes are compared, without the dot: "Notes.RTF" gives "rtf". A shorter
    // path is compared whole.
    std::string ending = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    // The parameter is an unsigned char because tolower is undefined for the negative values that
    // accented bytes can have as plain char.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The UTF-8 test must come before the byte-text case: pure ASCII passes it with the same
    // result, whereas accented UTF-8 letters read as single bytes would each show as two or more
    // characters.
    if (ending == "rtf")
        text->StreamInRtf(file.bytes);
    else if (platform::IsValidUtf8(file.bytes))
        text->StreamInUnicodeText(QString::fromUtf8(file.bytes.data(), int(file.bytes.size())));
    else
        text->StreamInText(file.bytes);
    text->verticalScrollBar()->setValue(0);
    ApplyFormat();
    return true;
}

void CCue::SaveDefaults() {
    // The colours come from this object's fields, while the lists, the box and the slider are read
    // from their controls. A missing colour window saves both list items as 0.
    PrompterSettingsRecord record;
    record.backgroundColour = backgroundColour;
    record.textColour = textColour;
    record.charFormat = g_prompterCharFormat;
    record.charSpacingItem = PrompterColourWindow ? PrompterColourWindow->CurSel(promptercolourid::kCharSpacing) : 0;
    record.lineSpacingItem = PrompterColourWindow ? PrompterColourWindow->CurSel(promptercolourid::kLineSpacing) : 0;
    record.useEditorSettings = IsChecked(prompterid::kUseEditorSettings) ? 1 : 0;
    record.sliderPosition = Pos(prompterid::kSpeed);
    // Nothing is said when the file cannot be written; the former file stays whole.
    platform::WriteFileSafely(platform::PathFrom1252(platform::UserFilePath(kPrompterSettingsFile)), record.ToBytes());
}

void CCue::LoadDefaults() {
    const platform::FileRead file =
        platform::ReadWholeFile1252(platform::ReadFilePath(kPrompterSettingsFile), PrompterSettingsRecord::kSize);
    if (!file.ok()) return;
    // The record is first filled with the present settings, so fields that a short file lacks keep
    // the current values rather than the record's defaults.
    PrompterSettingsRecord record;
    record.backgroundColour = backgroundColour;
    record.textColour = textColour;
    record.charFormat = g_prompterCharFormat;
    record.charSpacingItem = PrompterColourWindow ? PrompterColourWindow->CurSel(promptercolourid::kCharSpacing) : 0;
    record.lineSpacingItem = PrompterColourWindow ? PrompterColourWindow->CurSel(promptercolourid::kLineSpacing) : 0;
    record.useEditorSettings = IsChecked(prompterid::kUseEditorSettings) ? 1 : 0;
    record.sliderPosition = Pos(prompterid::kSpeed);
    const int fields = record.FromBytes(file.bytes);
    // Each threshold counts the whole fields read so far: 2 for the colours, 3 with the character
    // format, 5 with both lists, 6 with the box and 7 with the slider.
    if (fields >= 2) {
        // The mask keeps the three colour bytes and drops the fourth, which a damaged file could
        // have set.
        backgroundColour = record.backgroundColour & 0xFFFFFF;
        textColour = record.textColour & 0xFFFFFF;
        if (PrompterColourWindow) {
            PrompterColourWindow->ShowSwatch(promptercolourid::kBackgroundSwatch, backgroundColour);
            PrompterColourWindow->ShowSwatch(promptercolourid::kTextSwatch, textColour);
        }
    }
    if (fields >= 3) g_prompterCharFormat = record.charFormat;
    // Items out of the lists' ranges (a damaged file) keep the lists as they were.
    if (fields >= 5 && PrompterColourWindow) {
        if (record.charSpacingItem >= 0 && record.charSpacingItem < 5)
            PrompterColourWindow->SetCurSel(promptercolourid::kCharSpacing, record.charSpacingItem);
        if (record.lineSpacingItem >= 0 && record.lineSpacingItem < 4)
            PrompterColourWindow->SetCurSel(promptercolourid::kLineSpacing, record.lineSpacingItem);
    }
    // Line spacing has to be applied here, because ApplyTextSettings does not touch it when the
    // editor's settings are in use.
    ApplyLineSpacing();
    ApplyCharSpacing();
    if (fields >= 6) SetCheck(prompterid::kUseEditorSettings, record.useEditorSettings != 0);
    if (fields >= 7) {
        SetPos(prompterid::kSpeed, record.sliderPosition);
        // The position is read back from the slider, so the interval agrees with what the control
        // holds rather than with the raw number in the file.
        scrollInterval = std::max(1, 151 - Pos(prompterid::kSpeed));
    }
    // This comes last because it depends on the box, the colours and the list items restored
    // above.
    ApplyTextSettings(IsChecked(prompterid::kUseEditorSettings) ? 1 : 0);
}

// ---- the colour window ----

CColorcue::CColorcue(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, promptercolourid::kBackgroundButton, [this] { OnBackgroundColour(); });
    On(Notify::Clicked, promptercolourid::kTextButton, [this] { OnTextColour(); });
    On(Notify::Clicked, promptercolourid::kFont, [this] { OnFont(); });
    On(Notify::SelChange, promptercolourid::kLineSpacing, [this] { OnLineSpacingChange(); });
    On(Notify::SelChange, promptercolourid::kCharSpacing, [this] { OnCharSpacingChange(); });
}

void CColorcue::ShowSwatch(int swatch, platform::ColorRef colour) {
    SetControlColours(swatch, QColor(), ToQColor(colour));
}

// A colour of the prompter chosen in the colour dialog: shown in its swatch, applied and kept.
static void ChoosePrompterColour(CColorcue& window, platform::ColorRef CCue::*colour, int swatch) {
    // The member pointer lets one routine serve both colours. A cancelled dialog changes and saves
    // nothing, but the prompter is still brought to the front.
    CCue* cue = PrompterWindow;
    if (!cue) return;
    if (const auto chosen = platform::ui::ChooseColour(ToQColor(cue->*colour))) {
        cue->*colour = FromQColor(*chosen);
        window.ShowSwatch(swatch, cue->*colour);
        cue->ApplyFormat();
        window.showNormal();
        window.raise();
        cue->SaveDefaults();
    }
    cue->raise();
}

void CColorcue::OnBackgroundColour() {
    ChoosePrompterColour(*this, &CCue::backgroundColour, promptercolourid::kBackgroundSwatch);
}

void CColorcue::OnTextColour() {
    ChoosePrompterColour(*this, &CCue::textColour, promptercolourid::kTextSwatch);
}

void CColorcue::OnFont() {
    CCue* cue = PrompterWindow;
    if (!cue) return;
    // The window is out of sight while the font dialog is open. The null check stands before this
    // line so that each path from here reaches showNormal.
    hide();
    platform::ui::FontChoice initial;
    initial.font = QFont(platform::FromCp1252(cue->faceName), cue->pointSize);
    initial.colour = ToQColor(cue->textColour);
    if (const auto chosen = platform::ui::ChooseFont(initial, true)) {
        platform::CharFormat format;
        // All the styles are in the mask, so one that was not chosen is recorded as off instead of
        // being left undecided.
        format.mask = platform::kCfmSize | platform::kCfmFace | platform::kCfmColor | platform::kCfmBold |
                      platform::kCfmItalic | platform::kCfmUnderline | platform::kCfmStrikeOut;
        // Qt returns -1 as the point size of a font defined in pixels; the prompter's present size
        // is kept then.
        const int points = chosen->font.pointSize() > 0 ? chosen->font.pointSize() : cue->pointSize;
        format.height = points * 20;
        // The name is cut to 31 bytes so that it fits the record's 32 with its terminator, and
        // faceName stays equal to what is stored.
        format.faceName = platform::ToCp1252(chosen->font.family()).substr(0, 31);
        format.textColor = chosen->colour.isValid() ? FromQColor(chosen->colour) : cue->textColour;
        format.effects = (chosen->font.bold() ? platform::kCfeBold : 0) |
                         (chosen->font.italic() ? platform::kCfeItalic : 0) |
                         (chosen->font.underline() ? platform::kCfeUnderline : 0) |
                         (chosen->font.strikeOut() ? platform::kCfeStrikeOut : 0);
        // The record and its flag must be set before ApplyFormat runs, since it reads both. The
        // face and size are copied into the prompter's fields for the same reason: its second
        // format would otherwise put the old ones back.
        g_prompterCharFormat = PrompterCharFormatToBytes(format);
        g_prompterFontChosen = 1;
        cue->faceName = format.faceName;
        cue->pointSize = format.height / 20;
        if (platform::RichEdit* text = cue->TextControl()) text->SetCharFormatRange(0, text->GetTextLength(), format);
        cue->ApplyFormat();
        cue->SaveDefaults();
    }
    showNormal();
}

void CColorcue::OnLineSpacingChange() {
    if (!PrompterWindow) return;
    // No item is passed on: the prompter reads the list from this window, both to apply the
    // spacing and to save it.
    PrompterWindow->ApplyLineSpacing();
    PrompterWindow->SaveDefaults();
}

void CColorcue::OnCharSpacingChange() {
    if (!PrompterWindow) return;
    PrompterWindow->ApplyCharSpacing();
    PrompterWindow->SaveDefaults();
}
