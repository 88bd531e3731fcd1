// The French voice prompt (dialog 142) and the voices window (dialog 100) of the launcher.
#pragma once

#include "fenwoll/voice_packages.h"
#include "platform/ui/dialog.h"
#include "portalis/control_ids.h"

#include <string>
#include <string_view>
#include <vector>

namespace portalis {

/// The page that lists SAPI 5 voices, a setting of the build.
std::string SapiVoicesPage();

/// The voices' numbers in Fenwoll's voice table.
inline constexpr int kHortenseRow = 1;
inline constexpr int kHarmonieRow = 5;

/// Installs a voice package of the folder, the speech runtime first when it is not installed. Each package
/// runs only when it is present and verified; what each run gave comes back for the window's report.
std::vector<fenwoll::InstallStep> InstallHortenseVoice(std::string_view folder);
std::vector<fenwoll::InstallStep> InstallHarmonieVoice(std::string_view folder);

/// The question shown when no French voice is installed: "Oui" starts Fenwoll.
class CVoicePromptDlg : public platform::ui::Dialog {
    Q_OBJECT
public:
    /// Takes the panel's folder and makes it the current folder.
    explicit CVoicePromptDlg(QWidget* parent = nullptr);
    void OnYes();
    void OnDontShowAgain();

protected:
    void OnInitDialog() override;

private:
    std::string m_folder;
};

/// The voices window: installs Hortense or Harmonie from their packages, or opens the page of SAPI 5 voices.
class CFrenchVoicesDlg : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit CFrenchVoicesDlg(QWidget* parent = nullptr);
    void OnInstallHortense();
    void OnInstallHarmonie();
    void OnSearchSapiVoices();
    /// True while an installation runs (the window is then out of sight).
    bool IsOutOfSight() const { return m_outOfSight; }
    /// Minimised while an installer shows its own window, shown normally again after.
    void SetOutOfSight(bool out);

protected:
    void OnInitDialog() override;

private:
    std::string m_folder;
    bool m_outOfSight = false;
};

} // namespace portalis
