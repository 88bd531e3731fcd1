// The update check: the version text fetched from the address in the settings, compared with the installed
// version, and the update window that tells the outcome and offers the download page. Nothing is ever
// downloaded to run: a newer version is installed by the user from the page.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/lazy_window.h"

#include <QPixmap>

#include <string>
#include <string_view>

namespace platform {
class WebFetch;
struct WebFetchResult;
} // namespace platform

// ---- process-wide values ----
extern std::string g_remoteVersionText; // the text of the version file, as fetched last (first 20 bytes)
extern int g_updateCancelled;           // the window was closed or the check cancelled
void ResetUpdateGlobals();

// The settings of the update check: section "Liens" of "Kvx", beside the download page's address.
inline constexpr const char* kUpdateSection = "Liens";
inline constexpr const char* kVersionAddressEntry = "Version";
inline constexpr const char* kDefaultVersionAddress = "https://tellaro.example/version.txt";
inline constexpr const char* kDownloadPageEntry = "Telechargement";
inline constexpr const char* kDefaultDownloadPage = "https://tellaro.example/telechargement";
inline constexpr const char* kWebSiteEntry = "Site";
inline constexpr const char* kDefaultWebSite = "https://tellaro.example/";
// How long the version file is waited for, and how much of an answer is read at most.
inline constexpr int kVersionFetchTimeoutMs = 15000;
inline constexpr int kVersionFileMaxBytes = 4096;
// Only the first bytes of the version file count, as text ending at the first NUL.
inline constexpr int kVersionTextBytes = 20;

// What the comparison decided.
enum class UpdateOutcome { Failure, UpToDate, Offer };
struct UpdateVerdict {
    UpdateOutcome outcome = UpdateOutcome::Failure;
    std::string offeredVersion; // the version offered, "%1.2f" in the C locale ("7.00")
};
// The installed version against the fetched text, both read as numbers in the C locale whatever the user's
// locale: a text shorter than 2 characters or a version outside 6.0 to 20.0 is a failure; a version at most the
// installed one is up to date; a higher one is offered.
UpdateVerdict JudgeVersions(std::string_view remoteText, std::string_view installedVersion);
// The leading number of a text as atof reads it in the C locale (blanks skipped, 0 when there is none).
double LeadingNumberC(std::string_view text);

// The pictures of the update window: each carries its message.
inline constexpr int kPictureOffer = 969;    // "Voulez vous installer la mise à jour ... ?"
inline constexpr int kPictureChecking = 970; // "Vérification de la version ...."
inline constexpr int kPictureUpToDate = 968; // "Votre version est à jour"
inline constexpr int kPictureFailure = 967;  // the server does not answer; the icon below opens the site
inline constexpr int kPictureDownloading = 965;
inline constexpr int kPictureDownloaded = 966;
// The picture of a message, drawn: white text on blue with the program's logo in the top left corner.
QPixmap UpdatePicture(int pictureId);

// The update window (dialog 13046): created once, shown and hidden.
class DialogProgress : public platform::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = updateid::kDialog;
    explicit DialogProgress(QWidget* parent = nullptr);
    ~DialogProgress() override;

    // Command 1598: the window shows "Vérification de la version ...." and the version file is fetched; the
    // outcome follows when it is in (or the wait is over). A press while a check runs is ignored.
    void StartCheck();
    bool CheckRunning() const;
    // Decides and shows the outcome from g_remoteVersionText.
    void CompareVersions();

    void ShowProgress(int kind);
    void HideProgress();
    void SetStatusText(int kind);
    void SetPicture(int pictureId);
    int PictureId() const { return m_pictureId; }
    QString ProgressText() const;

signals:
    // The check ended (its outcome shown, or cancelled).
    void CheckEnded();

protected:
    void OnInitDialog() override;
    void OnClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnVersionFetched(const platform::WebFetchResult& result);
    void OnYes();
    void OnNo();
    void OnCancelTransfer();
    void OnSiteIcon();
    void ShowButtons(std::initializer_list<int> shown, std::initializer_list<int> hidden);
    platform::WebFetch* m_fetch = nullptr;
    int m_pictureId = 0;
    bool m_progressShown = false;
    int m_statusKind = 0;
};

extern platform::ui::LazyWindow<DialogProgress> UpdateProgressWindow;
