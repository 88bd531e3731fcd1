// The colouring windows as the frame reaches them: the adaptation subsystem's own windows, their colours and file.
#include "morello2/frame/colouring_link.h"

#include "platform/ui/dialog.h"

#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/colouring_windows.h"

// Links the frame's tool-window numbers to the colouring windows and carries the six syllable
// colours to and from the syllable tool bar. The window pointers can be null before creation, so
// the colour getter has fallback values and the setter does nothing then.
platform::ui::Dialog* ColouringWindow(int number) {
    switch (number) {
    case 5:
        return SyllableConfigWindow;
    case 9:
        return ConfigWindow;
    case 23:
        return LetterTreatmentWindow;
    case 33:
        return ComplexSoundsWindow;
    case 36:
        return SyllableToolBar;
    default:
        return nullptr;
    }
}

// An unknown number also runs the creation, since its lookup is null, and still returns null.
platform::ui::Dialog* CreateColouringWindow(int number) {
    if (!ColouringWindow(number)) CreateColouringWindows();
    return ColouringWindow(number);
}

void DestroyColouringWindowsLink() {
    DestroyColouringWindows();
}

std::array<platform::ColorRef, 6> SyllableColours() {
    // Before the tool bar exists: red, blue and grey text on white highlights.
    if (!SyllableToolBar)
        return {platform::Rgb(255, 0, 0),     platform::Rgb(0, 0, 255),     platform::Rgb(155, 155, 155),
                platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255)};
    const auto& t = SyllableToolBar->textColours;
    const auto& b = SyllableToolBar->backColours;
    return {t[0], t[1], t[2], b[0], b[1], b[2]};
}

void SetSyllableColours(const std::array<platform::ColorRef, 6>& colours) {
    // Colours set before the tool bar exists are dropped, not kept for later.
    if (!SyllableToolBar) return;
    for (int i = 0; i < 3; ++i) {
        // For i = 1, colours[1] is the text colour and colours[4] its highlight.
        SyllableToolBar->textColours[i] = colours[i];
        SyllableToolBar->backColours[i] = colours[3 + i];
    }
    SyllableToolBar->UpdateSwatches();
}

void LoadColouringConfiguration() {
    LoadDefaultSylConfig();
}

bool FontFromColouringConfig() {
    return g_fontFromColouringConfig != 0;
}
