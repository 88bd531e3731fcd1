// The writing aid's web browser window over the shared embedded browser, and its transfers into the editor.
#include "penwick/documents/web_browser_dialog.h"

#include "penwick/app/penwick_view.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QKeyEvent>
#include <QMimeData>

namespace penwick {

using platform::web::BrowserNotification;
using platform::web::SimpleBrowser;

// Connects the window's buttons to an embedded browser and moves the page's selection into the
// editor view. The browser is created on first use by EnsureBrowser, so the handlers test
// m_browser before using it. Addresses typed or picked as files go through OnGo to Navigate, and
// only an accepted one replaces m_address. Both transfers focus the page, check that it has a
// selection and only then select the editor's whole text to replace it.
CHTMLDialog::CHTMLDialog(CMorello2View& view, QWidget* parent)
    : platform::ui::Dialog(kTemplateId, parent), m_view(view) {
    using platform::ui::Notify;
    On(Notify::Clicked, kClose, [this] { HideWindow(); });
    On(Notify::Clicked, kGo, [this] { OnGo(); });
    On(Notify::Clicked, kBack, [this] {
        if (m_browser) m_browser->GoBack();
    });
    On(Notify::Clicked, kForward, [this] {
        if (m_browser) m_browser->GoForward();
    });
    On(Notify::Clicked, kStop, [this] {
        if (m_browser) m_browser->Stop();
    });
    On(Notify::Clicked, kOpenFile, [this] { OnOpenFile(); });
    On(Notify::Clicked, kTransferPlain, [this] { OnTransferPlain(); });
    On(Notify::Clicked, kTransferFormatted, [this] { OnTransferFormatted(); });
}

CHTMLDialog::~CHTMLDialog() = default;

void CHTMLDialog::OnInitDialog() {
    SetText(kAddress, m_address);
}

void CHTMLDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        focusNextChild();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

// Can be called repeatedly: an existing browser is kept, and a failed creation is tried again on
// the next call.
void CHTMLDialog::EnsureBrowser() {
    if (m_browser) return;
    m_browser = SimpleBrowser::CreateFromControl(*this, kPlaceholder);
    if (!m_browser) return;
    m_browser->SetNotificationHandler([this](const BrowserNotification& n) {
        if (n.code == BrowserNotification::DocumentComplete) emit PageLoaded(true);
        return 0;
    });
    // expandedTo takes the larger value of each dimension, so a hint of 800 by 900 gives 1000 by
    // 900.
    resize(sizeHint().expandedTo(QSize(1000, 720)));
}

void CHTMLDialog::ShowAndNavigate() {
    EnsureBrowser();
    ShowWindow();
    showNormal();
    raise();
    activateWindow();
    // Puts the stored address back in the box, dropping anything typed there but not opened.
    SetText(kAddress, m_address);
    Navigate(m_address);
}

bool CHTMLDialog::Navigate(const QString& address) {
    EnsureBrowser();
    if (!m_browser) return false;
    const QUrl url = platform::web::BrowsableUrl(address);
    if (url.isEmpty()) return false;
    m_browser->Navigate(url);
    return true;
}

bool CHTMLDialog::OnGo() {
    const QString address = Text(kAddress);
    if (!Navigate(address)) return false;
    // Stored only once Navigate has accepted it, so a refused entry never becomes the address
    // reopened by ShowAndNavigate.
    m_address = address.trimmed();
    return true;
}

void CHTMLDialog::OnOpenFile() {
    // Every file can be chosen; a local file opens in the browser like an address.
    const QString path = platform::ui::GetOpenFileName(QString(), QStringLiteral("  Tous les fichiers (*.*)|*.*||"));
    if (path.isEmpty()) return;
    // OnGo reads its address from this box, so the path must be written there first.
    SetText(kAddress, path);
    OnGo();
}

void CHTMLDialog::FocusBrowser() {
    raise();
    activateWindow();
    // Does not test m_browser; both transfers do so before calling.
    m_browser->FocusPage();
}

bool CHTMLDialog::OnTransferPlain() {
    if (!m_browser) return false;
    FocusBrowser();
    // Without a selection the clipboard would still hold whatever was copied before, and that text would take
    // the place of the pupil's: nothing is transferred.
    const QString selection = m_browser->SelectedText();
    if (selection.isEmpty()) return false;
    m_browser->Copy();
    // Line feeds become carriage returns below: a selection "a\nb" is inserted as "\ra\rb".
    std::string text = platform::ToCp1252(QStringLiteral("\r") + selection);
    for (char& c : text)
        if (c == '\n') c = '\r';
    // The whole text replaced as one edit, which the editor's undo takes back.
    m_view.SetSel(0, -1);
    // If the code page 1252 text is not accepted, the selection is streamed in as Unicode instead.
    if (!m_view.ReplaceSel(text, true)) m_view.StreamInUnicodeText(QStringLiteral("\r") + selection);
    return true;
}

bool CHTMLDialog::OnTransferFormatted() {
    if (!m_browser) return false;
    FocusBrowser();
    if (m_browser->SelectedText().isEmpty()) return false;
    const QMimeData* data = m_browser->CopySelection(kBrowserCopyTimeoutMs);
    if (!data) return false;
    if (data->hasHtml()) {
        // HTML is preferred to plain text, and is converted before the editor's selection is
        // touched.
        const std::string rtf = platform::web::HtmlToRtf(data->html());
        m_view.SetSel(0, -1);
        return m_view.StreamInRtf(rtf, true).ok;
    }
    if (!data->hasText()) return false;
    m_view.SetSel(0, -1);
    // Plain text goes in without the leading line break that OnTransferPlain adds.
    return m_view.ReplaceSel(platform::ToCp1252(data->text()), true);
}

void CMorello2View::OnOpenUrl() {
    if (m_pHtmlDialog) m_pHtmlDialog->ShowAndNavigate();
}

} // namespace penwick
