// The application looks of the "Style" menu (commands 205 to 219): colours of the ribbon and the window, the
// Windows 7 look of the application button, the radio mark and the profile value that keeps the choice.
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"

#include "platform/system/settings.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QPalette>

namespace {

constexpr int kFirstLook = kIdLookClassic;
constexpr int kLastLook = kIdLookModern;
constexpr int kDefaultLook = kIdLookAqua;
constexpr int kWindows7Look = kIdLookModern;
constexpr const char* kLookSection = "Workspace";
constexpr const char* kLookEntry = "ApplicationLook";

// One look: its command, the colours of the ribbon (frame row and its text, panels, borders, texts, captions,
// application button, hover, pressed) and whether the application button takes the Windows 7 form.
struct Look {
    int id;
    const char* frame;
    const char* frameText;
    const char* page;
    const char* border;
    const char* text;
    const char* caption;
    const char* accent;
    const char* hover;
    const char* pressed;
};

constexpr Look kLooks[] = {
    {kIdLookClassic, "#d4d0c8", "#000000", "#ece9e2", "#a0a0a0", "#000000", "#404040", "#0a246a", "#e4e0d8", "#c8c4bc"},
    {kIdLookLight, "#eeeef0", "#202020", "#f9f9fa", "#c4c4c8", "#202020", "#606060", "#316ac5", "#c1d2ee", "#98b5e2"},
    {kIdLookSystem, "#ece9d8", "#202020", "#f7f6f0", "#c0bca8", "#202020", "#5a5a50", "#3a6ea5", "#fdf3d0", "#f5d88a"},
    {kIdLookBlueGradient, "#c3daf9", "#15428b", "#e3effe", "#8db2e3", "#15428b", "#3e6aaa", "#1c4b9c", "#ffe7a2",
     "#ffbd69"},
    {kIdLookBeige, "#e9e7dc", "#202020", "#f5f4ee", "#c5c2b2", "#202020", "#5a5a50", "#5b5b8f", "#e0e3f0", "#c2c8e0"},
    {kIdLookLightBlue, "#d6dbe9", "#1e2e4e", "#eef0f7", "#a8b2cc", "#1e2e4e", "#4a5a7a", "#3c5a8c", "#ffe8b0",
     "#ffd080"},
    {kIdLookBlue, "#bfdbff", "#15428b", "#dfecfb", "#8db2e3", "#15428b", "#3e6aaa", "#15428b", "#ffe8a6", "#ffc56c"},
    {kIdLookBlack, "#535353", "#ffffff", "#e9e9e9", "#9a9a9a", "#1e1e1e", "#4a4a4a", "#262626", "#ffe8a6", "#ffc56c"},
    {kIdLookSilver, "#d0d4dd", "#3b3b3b", "#eef0f3", "#a9afba", "#2e2e2e", "#5a5f69", "#4c535c", "#ffe8a6", "#ffc56c"},
    {kIdLookAqua, "#c6e3ea", "#17515f", "#eaf5f8", "#8fc2cf", "#17515f", "#3f7a88", "#2f7d95", "#fff0b8", "#ffd27a"},
    {kIdLookModern, "#dfe9f5", "#1e395b", "#f5f9fd", "#b6c8de", "#1e395b", "#54698a", "#1e5aa0", "#dcebfc", "#c3dcf7"},
};

const Look& LookOf(int id) {
    for (const Look& look : kLooks)
        if (look.id == id) return look;
    // Any other number: the default style.
    for (const Look& look : kLooks)
        if (look.id == kDefaultLook) return look;
    return kLooks[0];
}

} // namespace

int StoredApplicationLook() {
    return platform::SettingsStore("Kvx").GetInt(kLookSection, kLookEntry, kDefaultLook);
}

void CMainFrame::OnApplicationLook(int id) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_applicationLook = id;
    const Look& look = LookOf(id);
    if (platform::ui::Ribbon* ribbon = FrameRibbon(*this)) {
        platform::ui::RibbonLook colours;
        colours.frame = QColor(QLatin1String(look.frame));
        colours.frameText = QColor(QLatin1String(look.frameText));
        colours.page = QColor(QLatin1String(look.page));
        colours.border = QColor(QLatin1String(look.border));
        colours.text = QColor(QLatin1String(look.text));
        colours.caption = QColor(QLatin1String(look.caption));
        colours.accent = QColor(QLatin1String(look.accent));
        colours.selectedTab = colours.accent;
        colours.hover = QColor(QLatin1String(look.hover));
        colours.pressed = QColor(QLatin1String(look.pressed));
        ribbon->SetLook(colours);
        ribbon->SetWindows7Look(id == kWindows7Look);
    }
    // The window's own surfaces (the panes' frames, the area behind the documents) take the look's colours.
    QPalette palette = QApplication::palette(this);
    palette.setColor(QPalette::Window, QColor(QLatin1String(look.page)));
    setPalette(palette);
    update();
    platform::SettingsStore("Kvx").WriteInt(kLookSection, kLookEntry, id);
    QApplication::restoreOverrideCursor();
}

void InstallApplicationLookCommands(CMainFrame& frame) {
    frame.OnCommandRange(kFirstLook, kLastLook, [&frame](int id) { frame.OnApplicationLook(id); });
    frame.OnUpdateCommandRange(kFirstLook, kLastLook, [&frame](platform::ui::CommandUI& ui) {
        ui.SetRadio(ui.Id() == frame.ApplicationLook());
    });
}
