// The update check and its window: the version text over https, its comparison in the C locale and the offer
// of the download page, with every wait bounded.
#include "morello2/documents/updates.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/settings.h"
#include "platform/system/web_fetch.h"
#include "platform/ui/images.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include <cctype>
#include <charconv>

// Fetches a version text, compares its leading number with the installed version and shows the
// result as a drawn picture with matching buttons. StartCheck opens the window and starts the
// fetch; OnVersionFetched stores the answer in the global text, and CompareVersions turns the
// verdict of JudgeVersions into a picture and a set of buttons. The cancel flag is cleared at each
// start and set on cancelling or closing, so a late answer ends the check without a verdict.
// Accepting an offer opens a web page.
std::string g_remoteVersionText;
int g_updateCancelled = 0;

// With the text cleared, a failed fetch has no earlier answer to fall back on, so the next check
// can show a failure.
void ResetUpdateGlobals() {
    g_remoteVersionText.clear();
    g_updateCancelled = 0;
}

// Reads the number at the start and ignores what follows: " +7.25 beta" gives 7.25. Text without a
// number gives 0. Blanks and the plus sign are skipped by hand because from_chars accepts neither.
double LeadingNumberC(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0;
    // from_chars reads the C locale's form whatever the user's locale says, as the version file is written.
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

// The early returns hand back the verdict as constructed, which CompareVersions shows as a
// failure. Versions compare as decimal numbers, not part by part: 7.10 equals 7.1 and is below
// 7.9.
UpdateVerdict JudgeVersions(std::string_view remoteText, std::string_view installedVersion) {
    UpdateVerdict verdict;
    if (remoteText.size() < 2) return verdict;
    const float remote = static_cast<float>(LeadingNumberC(remoteText));
    const float installed = static_cast<float>(LeadingNumberC(installedVersion));
    // A number below 6 or above 20 is not taken for a version; this also catches the 0 of an
    // unreadable answer, such as an error page.
    if (remote < 6.0f || remote > 20.0f) return verdict;
    if (remote <= installed) {
        verdict.outcome = UpdateOutcome::UpToDate;
        return verdict;
    }
    verdict.outcome = UpdateOutcome::Offer;
    char text[32];
    // Two decimals with a point in any locale: 7.5 is offered as "7.50". The buffer is ample for
    // numbers up to 20. to_chars writes no closing NUL, so the end pointer sets the length.
    const auto written =
        std::to_chars(text, text + sizeof text, static_cast<double>(remote), std::chars_format::fixed, 2);
    verdict.offeredVersion.assign(text, written.ptr);
    return verdict;
}

namespace {

// The text boxes in UpdatePicture and the version gap are pixel positions within this size, so
// they must change together.
constexpr int kPictureWidth = 460, kPictureHeight = 290;

// The texts of the pictures (UTF-8); the offer leaves a gap for the version before its "?".
struct PictureText {
    int id;
    const char* text;
    // For the offer this is drawn to the right of the version gap; for the other pictures it goes
    // below the main text in smaller type.
    const char* second;
};
constexpr PictureText kPictureTexts[] = {
    {kPictureOffer, "Voulez vous installer la mise à jour", "?"},
    {kPictureChecking, "Vérification de la version ....", ""},
    {kPictureUpToDate, "Votre version est à jour", ""},
    {kPictureFailure, "Désolé le serveur de mise à jour ne répond pas ...",
     "mais vous pouvez cliquez ci-dessous pour télécharger la dernière version et lancer la mise à jour "
     "manuellement"},
    {kPictureDownloading, "Veuillez patientez pendant le téléchargement de la mise à jour", ""},
    {kPictureDownloaded, "Le téléchargement est terminé, le logiciel va se fermer afin de permettre la mise à jour",
     ""},
};

// Where the offered version shows in picture 969: the gap before its "?".
const QRect kVersionGap(300, 120, 80, 40);

// Shared by the picture's background and the version label, so that the label blends into the
// picture.
const QColor kBlue(24, 64, 160);

std::string Setting(const char* entry, const char* fallback) {
    return platform::SettingsStore("Kvx").GetString(kUpdateSection, entry, fallback);
}

} // namespace

// An id that is not in the table still gives a picture, with only the logo and the title.
QPixmap UpdatePicture(int pictureId) {
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(kBlue);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The logo in the top left corner.
    painter.drawPixmap(QRect(12, 12, 48, 48), platform::ui::IconById(3023).pixmap(48, 48));
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(70, 20, 380, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tellaro"));
    for (const PictureText& entry : kPictureTexts) {
        if (entry.id != pictureId) continue;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(18);
        painter.setFont(font);
        if (pictureId == kPictureOffer) {
            painter.drawText(QRect(20, 70, 420, 50), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(entry.text));
            // The gap's right edge is 300 + 80 - 1 = 379, so the question mark's box starts at
            // 383, just after the right-aligned version.
            painter.drawText(QRect(kVersionGap.right() + 4, kVersionGap.top(), 30, kVersionGap.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(entry.second));
        } else {
            painter.drawText(QRect(20, 80, 420, 70), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(entry.text));
            font.setPixelSize(15);
            painter.setFont(font);
            painter.drawText(QRect(20, 160, 420, 110), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             QString::fromUtf8(entry.second));
        }
    }
    return picture;
}

platform::ui::LazyWindow<DialogProgress> UpdateProgressWindow;

// No and Close share a handler that only hides the window; Cancel also stops the fetch.
DialogProgress::DialogProgress(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, updateid::kYes, [this] { OnYes(); });
    On(platform::ui::Notify::Clicked, updateid::kNo, [this] { OnNo(); });
    On(platform::ui::Notify::Clicked, updateid::kClose, [this] { OnNo(); });
    On(platform::ui::Notify::Clicked, updateid::kOk, [this] { HideWindow(); });
    On(platform::ui::Notify::Clicked, updateid::kCancel, [this] { OnCancelTransfer(); });
    On(platform::ui::Notify::Clicked, updateid::kSiteIcon, [this] { OnSiteIcon(); });
}

DialogProgress::~DialogProgress() = default;

void DialogProgress::OnInitDialog() {
    // The offered version sits in the gap the offer's picture leaves for it, white on blue.
    if (auto* version = ControlAs<QLabel>(updateid::kNewVersion); version && Control(updateid::kPicture)) {
        // Taken out of the layout first, which would otherwise go on placing the label. Once it is
        // a child of the picture, its geometry counts from the picture's corner, as kVersionGap
        // does.
        if (QLayout* grid = layout()) grid->removeWidget(version);
        version->setParent(Control(updateid::kPicture));
        version->setGeometry(kVersionGap);
        version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(24);
        font.setBold(true);
        version->setFont(font);
    }
    SetControlColours(updateid::kNewVersion, Qt::white, kBlue);
    if (auto* bar = ControlAs<QProgressBar>(updateid::kProgress)) {
        bar->setRange(0, 100);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: white; color: blue; text-align: center; }"
                                          "QProgressBar::chunk { background: blue; }"));
    }
    SetPicture(kPictureOffer);
    // The window starts without buttons; each later state switches on those it needs.
    for (int id : {updateid::kNewVersion, updateid::kYes, updateid::kNo, updateid::kOk, updateid::kSiteIcon,
                   updateid::kClose, updateid::kCancel})
        ShowControl(id, false);
    HideProgress();
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The size must be settled before the move, which centres the window by its own rectangle.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Hiding comes first, so an id in both lists ends up shown. An id in neither keeps its state, so
// callers must name every control an earlier state may have left visible.
void DialogProgress::ShowButtons(std::initializer_list<int> shown, std::initializer_list<int> hidden) {
    for (int id : hidden)
        ShowControl(id, false);
    for (int id : shown)
        ShowControl(id, true);
}

void DialogProgress::SetPicture(int pictureId) {
    m_pictureId = pictureId;
    if (auto* label = ControlAs<QLabel>(updateid::kPicture)) label->setPixmap(UpdatePicture(pictureId));
}

// The shown flag must be set before SetStatusText, which gives an empty text while the bar is
// hidden. All buttons go, Cancel included.
void DialogProgress::ShowProgress(int kind) {
    SetPos(updateid::kProgress, 0);
    ShowControl(updateid::kProgress, true);
    m_progressShown = true;
    SetStatusText(kind);
    ShowButtons({}, {updateid::kSiteIcon, updateid::kNewVersion, updateid::kYes, updateid::kNo, updateid::kOk,
                     updateid::kClose, updateid::kCancel});
}

// Also hides the offered version, so an offer has to show that label again afterwards. The kind -1
// matches no text and empties the status.
void DialogProgress::HideProgress() {
    ShowControl(updateid::kProgress, false);
    ShowControl(updateid::kNewVersion, false);
    m_progressShown = false;
    SetStatusText(-1);
}

// Kind 1 is the download and 2 the talk with the server. The text becomes the bar's format and,
// having no placeholder, replaces the percentage.
void DialogProgress::SetStatusText(int kind) {
    m_statusKind = kind;
    QString text;
    if (m_progressShown && kind == 1) text = QString::fromUtf8("Téléchargement en cours...");
    if (m_progressShown && kind == 2) text = QString::fromUtf8("Communication avec le serveur...");
    if (auto* bar = ControlAs<QProgressBar>(updateid::kProgress)) {
        bar->setTextVisible(true);
        bar->setFormat(text);
        bar->update();
    }
}

// Reads the status back from the bar's format, where SetStatusText put it; empty if there is no
// bar.
QString DialogProgress::ProgressText() const {
    auto* bar = ControlAs<QProgressBar>(updateid::kProgress);
    return bar ? bar->format() : QString();
}

// The fetch object does not exist before the first check, hence the null test.
bool DialogProgress::CheckRunning() const {
    return m_fetch && m_fetch->Running();
}

// A call during a running check does nothing; the check under way emits CheckEnded for both.
void DialogProgress::StartCheck() {
    if (CheckRunning()) return;
    // Set before the window shows, so the previous verdict's picture does not appear first.
    SetPicture(kPictureChecking);
    ShowControl(updateid::kNewVersion, false);
    ShowWindow();
    ShowProgress(2);
    ShowControl(updateid::kCancel, false);
    // Cleared before the fetch starts, or a cancel from an earlier check would make
    // OnVersionFetched discard the new answer.
    g_updateCancelled = 0;
    // One fetch object serves all checks. Connecting only on creation keeps each answer from being
    // handled several times.
    if (!m_fetch) {
        m_fetch = new platform::WebFetch(this);
        connect(m_fetch, &platform::WebFetch::Finished, this,
                [this](const platform::WebFetchResult& result) { OnVersionFetched(result); });
    }
    const std::string address = Setting(kVersionAddressEntry, kDefaultVersionAddress);
    TraceLine(FormatText("Update check %s\n", address.c_str()));
    // The address may come from the settings, so the https restriction, the time limit and the
    // size limit are applied here whatever it says.
    m_fetch->Start(QUrl(platform::FromCp1252(address)), platform::WebSchemes::HttpsOnly, kVersionFetchTimeoutMs,
                   kVersionFileMaxBytes);
}

void DialogProgress::OnVersionFetched(const platform::WebFetchResult& result) {
    // A cancelled check changes neither the stored text nor the picture, but still emits
    // CheckEnded so that listeners are not left waiting.
    if (g_updateCancelled || result.cancelled) {
        HideProgress();
        emit CheckEnded();
        return;
    }
    if (result.ok) {
        // The first bytes, as text ending at the first NUL.
        std::string text(result.body.constData(), std::min<size_t>(result.body.size(), kVersionTextBytes));
        if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
        // A successful but empty answer replaces the old text too, and JudgeVersions then finds
        // fewer than two characters and reports a failure.
        g_remoteVersionText = text;
    } else {
        // A failed fetch leaves the text of the last one; on the first check it is empty, so the failure shows.
        TraceLine(FormatText("Update check failed : %s\n", platform::ToCp1252(result.error).c_str()));
    }
    // The verdict is on screen before CheckEnded goes out, so listeners find the window in its
    // final state.
    CompareVersions();
    emit CheckEnded();
}

void DialogProgress::CompareVersions() {
    const UpdateVerdict verdict = JudgeVersions(g_remoteVersionText, g_versionString);
    // Must come before the switch: it hides the version label, which the offer shows again.
    HideProgress();
    switch (verdict.outcome) {
    case UpdateOutcome::Failure:
        SetPicture(kPictureFailure);
        // Cancel is in neither list because ShowProgress has already hidden it.
        ShowButtons({updateid::kSiteIcon, updateid::kClose},
                    {updateid::kNewVersion, updateid::kYes, updateid::kNo, updateid::kOk});
        break;
    case UpdateOutcome::UpToDate:
        SetPicture(kPictureUpToDate);
        ShowButtons({updateid::kClose},
                    {updateid::kNewVersion, updateid::kYes, updateid::kNo, updateid::kOk, updateid::kSiteIcon});
        break;
    case UpdateOutcome::Offer:
        SetPicture(kPictureOffer);
        SetText1252(updateid::kNewVersion, verdict.offeredVersion);
        ShowButtons({updateid::kNewVersion, updateid::kYes, updateid::kNo},
                    {updateid::kClose, updateid::kOk, updateid::kSiteIcon});
        break;
    }
    // The window is shown for every verdict, including when there is nothing to install.
    ShowWindow();
    update();
}

void DialogProgress::OnYes() {
    // The new version is installed from the download page by the user; nothing is downloaded to run here.
    HideWindow();
    platform::OpenWebAddress(Setting(kDownloadPageEntry, kDefaultDownloadPage));
}

void DialogProgress::OnNo() {
    HideWindow();
}

void DialogProgress::OnCancelTransfer() {
    HideProgress();
    HideWindow();
    // Set before Cancel, so the flag already holds if the fetch reports its end during that call.
    g_updateCancelled = 1;
    if (m_fetch) m_fetch->Cancel();
}

// Ends the check as Cancel does but leaves the progress bar to OnVersionFetched, which hides it
// when the cancelled fetch reports back.
void DialogProgress::OnClose() {
    g_updateCancelled = 1;
    if (m_fetch) m_fetch->Cancel();
    HideWindow();
}

void DialogProgress::OnSiteIcon() {
    // The suffix is a fragment added to the configured address, so that setting should not carry
    // one of its own. The window stays open.
    platform::OpenWebAddress(Setting(kWebSiteEntry, kDefaultWebSite) + "#t1");
}

// Keys are accepted without calling the base handler; in a Qt dialog that handler would close on
// Esc and press the default button on Enter.
void DialogProgress::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc do nothing here: only the buttons act.
    event->accept();
}
