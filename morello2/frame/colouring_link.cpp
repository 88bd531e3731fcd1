// The colouring windows as the frame creates them: the adaptation subsystem's own classes once they are built,
// plain windows of their templates until then.
#include "morello2/frame/colouring_link.h"

#include "platform/ui/dialog.h"

#if __has_include("morello2/adaptation/colouring_windows.h")
#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/colouring_windows.h"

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

platform::ui::Dialog* CreateColouringWindow(int number) {
    if (!ColouringWindow(number)) CreateColouringWindows();
    return ColouringWindow(number);
}

void DestroyColouringWindowsLink() {
    DestroyColouringWindows();
}

std::array<platform::ColorRef, 6> SyllableColours() {
    if (!SyllableToolBar)
        return {platform::Rgb(255, 0, 0),     platform::Rgb(0, 0, 255),     platform::Rgb(155, 155, 155),
                platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255)};
    const auto& t = SyllableToolBar->textColours;
    const auto& b = SyllableToolBar->backColours;
    return {t[0], t[1], t[2], b[0], b[1], b[2]};
}

void SetSyllableColours(const std::array<platform::ColorRef, 6>& colours) {
    if (!SyllableToolBar) return;
    for (int i = 0; i < 3; ++i) {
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

#else

#include <map>
#include <memory>

namespace {

std::map<int, std::unique_ptr<platform::ui::Dialog>>& Windows() {
    static std::map<int, std::unique_ptr<platform::ui::Dialog>> windows;
    return windows;
}

std::array<platform::ColorRef, 6> g_colours{platform::Rgb(255, 0, 0),     platform::Rgb(0, 0, 255),
                                            platform::Rgb(155, 155, 155), platform::Rgb(255, 255, 255),
                                            platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255)};

int TemplateOf(int number) {
    switch (number) {
    case 5:
        return 419;
    case 9:
        return 103;
    case 23:
        return 413;
    case 33:
        return 13313;
    case 36:
        return 367;
    default:
        return 0;
    }
}

} // namespace

platform::ui::Dialog* ColouringWindow(int number) {
    auto it = Windows().find(number);
    return it == Windows().end() ? nullptr : it->second.get();
}

platform::ui::Dialog* CreateColouringWindow(int number) {
    if (platform::ui::Dialog* window = ColouringWindow(number)) return window;
    if (!TemplateOf(number)) return nullptr;
    auto window = std::make_unique<platform::ui::Dialog>(TemplateOf(number));
    window->Create();
    window->hide();
    return (Windows()[number] = std::move(window)).get();
}

void DestroyColouringWindowsLink() {
    Windows().clear();
    g_colours = {platform::Rgb(255, 0, 0),     platform::Rgb(0, 0, 255),     platform::Rgb(155, 155, 155),
                 platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255)};
}

std::array<platform::ColorRef, 6> SyllableColours() {
    return g_colours;
}

void SetSyllableColours(const std::array<platform::ColorRef, 6>& colours) {
    g_colours = colours;
}

void LoadColouringConfiguration() {}

bool FontFromColouringConfig() {
    return false;
}

#endif
