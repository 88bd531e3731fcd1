// The colouring configuration file: fixed block, then marked sections, little-endian integers.
#include "morello2/adaptation/colouring_file.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <QDir>
#include <QFile>

#include <cstring>

ColouringOtherSettings g_colouringOthers;
int g_fontFromColouringConfig = 0;

namespace {

ApplyFontHook g_applyFontHook = nullptr;
bool g_defaultSaving = true;

class Writer {
public:
    void Int(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            m_bytes.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
    }
    void Colour(platform::ColorRef c) { Int(static_cast<std::int32_t>(c)); }
    void Bytes(const char* data, int n) { m_bytes.append(data, n); }
    const std::string& Data() const { return m_bytes; }

private:
    std::string m_bytes;
};

class Reader {
public:
    explicit Reader(QByteArray data) : m_data(std::move(data)) {}
    // False at the end of the file: nothing is read then.
    bool Int(std::int32_t& v) {
        if (m_pos + 4 > m_data.size()) return false;
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_data[m_pos + k])) << (8 * k);
        m_pos += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool Bytes(char* out, int n) {
        if (m_pos + n > m_data.size()) return false;
        std::memcpy(out, m_data.constData() + m_pos, n);
        m_pos += n;
        return true;
    }

private:
    QByteArray m_data;
    int m_pos = 0;
};

// The word colour window's buttons "Mot1", "Mot2", "MotBack1", "MotBack2" in file order, and its mode combo.
constexpr std::array<int, 4> kWordColourButtons = {wordcolourid::kWord1, wordcolourid::kWord2, wordcolourid::kWordBack1,
                                                   wordcolourid::kWordBack2};

int Check(platform::ui::Dialog* d, int id) {
    return d && d->IsChecked(id) ? 1 : 0;
}
int Sel(platform::ui::Dialog* d, int id) {
    return d ? d->CurSel(id) : -1;
}
platform::ColorRef ButtonColour(platform::ui::Dialog* d, int id) {
    return d ? ToColorRef(d->Colour(id)) : 0;
}
void SetCheck(platform::ui::Dialog* d, int id, std::int32_t v) {
    if (d) d->SetCheck(id, v != 0);
}
void SetSel(platform::ui::Dialog* d, int id, std::int32_t v) {
    if (!d) return;
    d->SetCurSel(id, v >= 0 && v < d->ItemCount(id) ? v : -1);
}
void SetButtonColour(platform::ui::Dialog* d, int id, std::int32_t v) {
    if (d) d->SetColour(id, FromColorRef(static_cast<platform::ColorRef>(v)));
}
void SetSound(int sound, std::int32_t state) {
    if (!ComplexSoundsWindow) return;
    ComplexSoundsWindow->SetCheck(DialogSP::SoundBox(sound), state != 0);
    ComplexSoundsWindow->soundFlags[sound] = state != 0 ? 1 : 0;
}

std::string Serialise() {
    Writer w;
    CDialSyl* bar = SyllableToolBar;
    for (int k = 0; k < 3; ++k)
        w.Colour(bar ? bar->textColours[k] : 0);
    for (int k = 0; k < 3; ++k)
        w.Colour(bar ? bar->backColours[k] : 0);
    w.Int(Check(ConfigWindow, cfgid::kSilentLetters));
    w.Int(Sel(ConfigWindow, cfgid::kMode));
    DialogSP* sp = ComplexSoundsWindow;
    for (int s = 1; s <= 34; ++s)
        w.Int(sp ? Check(sp, DialogSP::SoundBox(s)) : 0);
    w.Int(Sel(sp, soundid::kDisplayMode));
    w.Colour(sp ? sp->storedSoundColour : 0);
    w.Colour(sp ? sp->storedSoundBack : 0);
    Clettres* lt = LetterTreatmentWindow;
    w.Int(Sel(lt, letterid::kStyle));
    w.Int(Sel(lt, letterid::kLetter));
    w.Colour(lt ? lt->storedLetterColour : 0);
    w.Colour(lt ? lt->storedLetterBack : 0);
    // The text layout window's line and word spacing, and the word colour window's colours and mode: the file
    // keeps what those windows show, or what it last read when they do not exist.
    CDialSpace* spacing = TextSpacingWindow;
    w.Int(spacing ? Sel(spacing, layoutid::kLineSpacing) : g_colouringOthers.lineSpacing);
    w.Int(spacing ? Sel(spacing, layoutid::kWordSpacing) : g_colouringOthers.wordSpacing);
    w.Int(Check(ConfigWindow, cfgid::kColourSyllables));
    w.Int(Check(ConfigWindow, cfgid::kInsertSeparators));
    w.Int(Check(ConfigWindow, cfgid::kSplitDoubles));
    w.Int(sp ? Check(sp, DialogSP::SoundBox(35)) : 0);
    w.Int(sp ? Check(sp, DialogSP::SoundBox(36)) : 0);
    w.Int(789);
    char font[kColouringFontField] = {};
    std::memcpy(font, g_fontName.data(), std::min<std::size_t>(g_fontName.size(), kColouringFontField - 1));
    w.Bytes(font, kColouringFontField);
    w.Int(g_fontSize);
    w.Colour(g_textColour);
    w.Int(787);
    w.Int(sp ? Check(sp, DialogSP::SoundBox(37)) : 0);
    w.Int(785);
    w.Int(Sel(ConfigWindow, cfgid::kSeparator));
    w.Int(784);
    w.Colour(ButtonColour(sp, soundid::kHighlight));
    for (int s = 1; s <= 37; ++s)
        w.Colour(ButtonColour(sp, DialogSP::SoundPicker(s)));
    w.Int(783);
    CColorMot* words = WordColourWindow;
    for (std::size_t k = 0; k < kWordColourButtons.size(); ++k)
        w.Colour(words ? ButtonColour(words, kWordColourButtons[k]) : g_colouringOthers.wordColours[k]);
    w.Int(words ? Sel(words, wordcolourid::kMode) : g_colouringOthers.wordMode);
    w.Int(784);
    w.Colour(ButtonColour(sp, soundid::kHighlight));
    w.Int(0);
    for (int s = 1; s <= 39; ++s) {
        w.Colour(ButtonColour(sp, DialogSP::SoundPicker(s)));
        w.Int(sp ? Check(sp, DialogSP::SoundBox(s)) : 0);
    }
    w.Int(785);
    w.Int(Check(ConfigWindow, cfgid::kKeepIrregular));
    w.Int(786);
    w.Int(Check(ConfigWindow, cfgid::kEndingsOnly));
    return w.Data();
}

// Written in the user's configuration folder; read from there, else from a copy shipped in the program folder.
std::string DefaultPath() {
    return platform::UserFilePath(kDefaultColouringFile);
}

std::string DefaultReadPath() {
    return platform::ReadFilePath(kDefaultColouringFile);
}

} // namespace

void SetColouringApplyFontHook(ApplyFontHook hook) {
    g_applyFontHook = hook;
}

void SetDefaultSylConfigSaving(bool on) {
    g_defaultSaving = on;
}

bool WriteSylConfig(const std::string& path) {
    // Written aside and renamed over the old file, so that a full disk or a crash never leaves a cut file.
    return platform::WriteFileSafely(platform::PathFrom1252(path), Serialise());
}

void ReadSylConfig(const std::string& path, bool atStartUp) {
    // The path is 1252 text (an accented folder such as ~/Téléchargements); the file system takes UTF-8.
    // A folder, a pipe or a file far larger than the settings is not read (and a pipe is never waited on).
    platform::FileRead read = platform::ReadWholeFile1252(path, kColouringFileMaxBytes);
    if (!read.ok()) return;
    g_fontFromColouringConfig = 1;
    Reader r(QByteArray(read.bytes.data(), static_cast<int>(read.bytes.size())));
    std::int32_t v = 0;
    CDialSyl* bar = SyllableToolBar;
    static constexpr int kTextButtons[3] = {cfgid::kTextColour1, cfgid::kTextColour2, cfgid::kTextColour3};
    static constexpr int kBackButtons[3] = {cfgid::kBackColour1, cfgid::kBackColour2, cfgid::kBackColour3};
    for (int k = 0; k < 3; ++k) {
        if (!r.Int(v)) return;
        if (bar) bar->textColours[k] = static_cast<platform::ColorRef>(v);
        SetButtonColour(ConfigWindow, kTextButtons[k], v);
    }
    for (int k = 0; k < 3; ++k) {
        if (!r.Int(v)) return;
        if (bar) bar->backColours[k] = static_cast<platform::ColorRef>(v);
        SetButtonColour(ConfigWindow, kBackButtons[k], v);
    }
    if (bar) bar->UpdateSwatches();
    if (!r.Int(v)) return;
    SetCheck(ConfigWindow, cfgid::kSilentLetters, v);
    if (!r.Int(v)) return;
    SetSel(ConfigWindow, cfgid::kMode, v);
    for (int s = 1; s <= 34; ++s) {
        if (!r.Int(v)) return;
        SetSound(s, v);
    }
    DialogSP* sp = ComplexSoundsWindow;
    if (!r.Int(v)) return;
    SetSel(sp, soundid::kDisplayMode, v);
    if (!r.Int(v)) return;
    if (sp) sp->storedSoundColour = static_cast<platform::ColorRef>(v);
    if (!r.Int(v)) return;
    if (sp) sp->storedSoundBack = static_cast<platform::ColorRef>(v);
    if (sp) {
        sp->SetControlColours(soundid::kSoundColourField, QColor(), FromColorRef(sp->storedSoundColour));
        sp->SetControlColours(soundid::kSoundBackField, QColor(), FromColorRef(sp->storedSoundBack));
    }
    Clettres* lt = LetterTreatmentWindow;
    if (!r.Int(v)) return;
    SetSel(lt, letterid::kStyle, v);
    if (!r.Int(v)) return;
    SetSel(lt, letterid::kLetter, v);
    if (!r.Int(v)) return;
    if (lt) lt->storedLetterColour = static_cast<platform::ColorRef>(v);
    if (!r.Int(v)) return;
    if (lt) lt->storedLetterBack = static_cast<platform::ColorRef>(v);
    if (lt) {
        lt->SetColour(letterid::kLetterColour, FromColorRef(lt->storedLetterColour));
        lt->SetColour(letterid::kLetterBack, FromColorRef(lt->storedLetterBack));
    }
    // The two spacing values are kept for the next write and not applied: the text keeps its spacing.
    if (!r.Int(v)) return;
    g_colouringOthers.lineSpacing = v;
    if (!r.Int(v)) return;
    g_colouringOthers.wordSpacing = v;
    if (!r.Int(v)) return;
    SetCheck(ConfigWindow, cfgid::kColourSyllables, v);
    if (!r.Int(v)) return;
    SetCheck(ConfigWindow, cfgid::kInsertSeparators, v);
    if (!r.Int(v)) return;
    SetCheck(ConfigWindow, cfgid::kSplitDoubles, v);
    if (!r.Int(v)) return;
    SetSound(35, v);
    if (!r.Int(v)) return;
    SetSound(36, v);

    if (!r.Int(v)) return;
    if (v == 789) {
        char font[kColouringFontField + 1] = {};
        std::int32_t size = 0, colour = 0;
        if (!r.Bytes(font, kColouringFontField) || !r.Int(size) || !r.Int(colour)) return;
        // The name ends at the first NUL; a field without one is cut to the longest name the file may hold.
        font[kColouringFontField - 1] = '\0';
        g_fontName = font;
        // A size no text can have is a damaged field: the size stays as it was.
        if (IsValidFontSizePoints(size)) g_fontSize = size;
        g_textColour = static_cast<platform::ColorRef>(colour);
        if (!atStartUp && g_applyFontHook) g_applyFontHook(g_fontName, g_fontSize, g_textColour);
    }
    // The later sections, each behind its marker; a marker that does not match skips its section.
    if (!r.Int(v)) return;
    if (v == 787) {
        if (!r.Int(v)) return;
        SetSound(37, v);
    }
    if (!r.Int(v)) return;
    if (v == 785) {
        if (!r.Int(v)) return;
        SetSel(ConfigWindow, cfgid::kSeparator, v);
    }
    if (!r.Int(v)) return;
    if (v == 784) {
        for (int k = 0; k < 38; ++k) {
            if (!r.Int(v)) return;
            SetButtonColour(sp, k == 0 ? soundid::kHighlight : DialogSP::SoundPicker(k), v);
        }
    }
    if (!r.Int(v)) return;
    if (v == 783) {
        for (std::size_t k = 0; k < kWordColourButtons.size(); ++k) {
            if (!r.Int(v)) return;
            g_colouringOthers.wordColours[k] = static_cast<platform::ColorRef>(v);
            SetButtonColour(WordColourWindow, kWordColourButtons[k], v);
        }
        if (!r.Int(v)) return;
        g_colouringOthers.wordMode = v;
        SetSel(WordColourWindow, wordcolourid::kMode, v);
    }
    if (!r.Int(v)) return;
    if (v == 784) {
        for (int k = 0; k < 40; ++k) {
            std::int32_t colour = 0, state = 0;
            if (!r.Int(colour) || !r.Int(state)) return;
            // Pair 0 is the highlight picker and a box that has no control.
            if (k == 0)
                SetButtonColour(sp, soundid::kHighlight, colour);
            else if (k <= DialogSP::kSoundCount) {
                SetButtonColour(sp, DialogSP::SoundPicker(k), colour);
                SetSound(k, state);
            }
        }
    }
    if (!r.Int(v)) return;
    if (v == 785) {
        if (!r.Int(v)) return;
        SetCheck(ConfigWindow, cfgid::kKeepIrregular, v);
    }
    if (!r.Int(v)) return;
    if (v == 786) {
        if (!r.Int(v)) return;
        SetCheck(ConfigWindow, cfgid::kEndingsOnly, v);
    }
}

void SaveDefaultSylConfig() {
    if (g_defaultSaving) WriteSylConfig(DefaultPath());
    if (SyllableConfigWindow) SyllableConfigWindow->HideWindow();
}

void LoadDefaultSylConfig() {
    ReadSylConfig(DefaultReadPath(), true);
}
