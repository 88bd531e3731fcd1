// The prompter: a window that shows a text in large coloured letters and scrolls it upwards at a set pace, its
// colour and font window, and its settings file "defautcue2.cm".
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class RichEdit;
}

// A character format in the 60-byte layout the settings file stores: size, mask, effects, height in twips,
// offset, colour, character set, pitch and family, a zero-terminated face of 32 bytes and 2 bytes of padding.
using PrompterCharFormatBytes = std::array<std::uint8_t, 60>;
PrompterCharFormatBytes PrompterCharFormatToBytes(const platform::CharFormat& format);
platform::CharFormat PrompterCharFormatFromBytes(const PrompterCharFormatBytes& bytes);

// The settings file, 84 bytes, little-endian, no header.
struct PrompterSettingsRecord {
    platform::ColorRef backgroundColour = platform::Rgb(63, 63, 105);
    platform::ColorRef textColour = platform::Rgb(255, 255, 0);
    PrompterCharFormatBytes charFormat{}; // all zero until a font has been chosen
    std::int32_t charSpacingItem = 0;     // list 1408, 0 to 4
    std::int32_t lineSpacingItem = 0;     // list 1410, 0 to 3
    std::int32_t useEditorSettings = 0;   // box 1053
    std::int32_t sliderPosition = 0;      // slider 1212

    static constexpr size_t kSize = 84;
    std::string ToBytes() const;
    // Reads as many whole fields as the bytes hold; the fields beyond a short file keep their values. Returns the
    // number of whole fields read (0 to 7).
    int FromBytes(const std::string& bytes);
};

// The name of the settings file.
inline constexpr const char* kPrompterSettingsFile = "defautcue2.cm";

// The last font chosen in the font dialog, in the file's layout, and whether one was chosen in this run.
extern PrompterCharFormatBytes g_prompterCharFormat;
extern int g_prompterFontChosen;

// The prompter (dialog 700).
class CCue : public platform::ui::Dialog {

public:
    static constexpr int kTemplateId = prompterid::kDialog;
    static constexpr unsigned kScrollTimer = 211;

    explicit CCue(QWidget* parent = nullptr);

    platform::RichEdit* TextControl() const;

    void SaveDefaults();
    void LoadDefaults();
    void ApplyFormat();
    void ApplyTextSettings(int useEditor);
    void ApplyLineSpacing();
    void ApplyCharSpacing();
    // The character spacing of the sample "cext<n>" (n 1 to 5, else 1) on the whole text; false when the
    // sample cannot be read (the spacing stays as it was).
    bool ApplyCharSpacingPreset(int n);
    // The spacing of the first sample, at start-up.
    void ResetCharSpacing();
    // Replaces the text by a file's: RTF when the name ends in "rtf" in any case, plain text otherwise. False
    // (and a message) when it cannot be read; the text is then unchanged.
    bool LoadFile(const std::string& path);

    void OnPlay();
    void OnStop();
    void OnRewind();
    void OnOpenSettings();
    void OnOpenFile();
    void OnUseEditorSettings();
    void OnTransferText();
    void OnSpeedChange();

    int useEditorSettings = 0;
    int scrollStep = 0;
    platform::ColorRef backgroundColour = platform::Rgb(63, 63, 105);
    platform::ColorRef textColour = platform::Rgb(255, 255, 0);
    std::string faceName = "Arial";
    int pointSize = 24;
    int scrollInterval = 50;
    int scrolling = 0;

    // Timer 211: the text moves up one step; the timer ends when the last step moved nothing.
    void OnTimer(unsigned id) override;

protected:
    void OnInitDialog() override;

private:
    void ApplyCharSpacingValue(int spacingTwips);
};

// The prompter's colour, font and spacing window (dialog 13034).
class CColorcue : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = promptercolourid::kDialog;
    explicit CColorcue(QWidget* parent = nullptr);

    void OnBackgroundColour();
    void OnTextColour();
    void OnFont();
    void OnLineSpacingChange();
    void OnCharSpacingChange();
    // Shows a colour in a swatch.
    void ShowSwatch(int swatch, platform::ColorRef colour);
};
