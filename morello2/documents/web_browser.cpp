// The browser window over the web engine and its transfers into the editor.
#include "morello2/documents/web_browser.h"

#include "morello2/app/helpers.h"
#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

// Wires the dialog's buttons to a web view built on demand and carries the page's content into the
// active editor view. The view lives in m_browser, which stays null until EnsureBrowser succeeds,
// so each handler tests it before use. An address goes from the address box through OpenAddress to
// the view, and the view's notifications bring the reached address back into the same box. Both
// transfers wait a bounded time for the page and return false when there is nothing to put in or
// no view to take it.
platform::ui::LazyWindow<CHTMLDialog> WebBrowserWindow;

CHTMLDialog::CHTMLDialog(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, browserid::kClose, [this] { HideWindow(); });
    On(Notify::Clicked, browserid::kGo, [this] { OpenAddress(Text(browserid::kAddress)); });
    // Back, Forward and Stop do nothing while no view exists; Go differs, since OpenAddress builds
    // one.
    On(Notify::Clicked, browserid::kBack, [this] {
        if (m_browser) m_browser->GoBack();
    });
    On(Notify::Clicked, browserid::kForward, [this] {
        if (m_browser) m_browser->GoForward();
    });
    On(Notify::Clicked, browserid::kStop, [this] {
        if (m_browser) m_browser->Stop();
    });
    On(Notify::Clicked, browserid::kOpenFile, [this] { OnOpenFile(); });
    On(Notify::Clicked, browserid::kTransferFormatted, [this] { OnTransferFormatted(); });
    On(Notify::Clicked, browserid::kTransferPlain, [this] { OnTransferPlain(); });
}

CHTMLDialog::~CHTMLDialog() = default;

void CHTMLDialog::OnInitDialog() {
    if (auto* edit = ControlAs<QLineEdit>(browserid::kAddress))
        connect(edit, &QLineEdit::returnPressed, this, [this] { OpenAddress(Text(browserid::kAddress)); });
}

void CHTMLDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The line edit's returnPressed has already opened the address. QLineEdit then lets the key
    // travel up to its parent, so it is swallowed here: opening again would load the page twice,
    // and the base class would apply its own handling of Enter.
    if (enter && focusWidget() == Control(browserid::kAddress)) {
        event->accept();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

void CHTMLDialog::EnsureBrowser() {
    if (m_browser) return;
    // The web engine starts with the first showing, not with the program: most runs never browse.
    m_browser = SimpleBrowser::CreateFromControl(*this, browserid::kPlaceholder);
    if (!m_browser) return;
    m_browser->SetNotificationHandler([this](const BrowserNotification& n) {
        // The address box shows the address of the page after each top-level navigation.
        if (n.code == BrowserNotification::NavigateComplete2) SetText(browserid::kAddress, n.url);
        if (n.code == BrowserNotification::DocumentComplete) emit PageLoaded(true);
        return 0;
    });
    // Reached only when the view has just been built, so later showings keep the user's size. Each
    // dimension takes the larger value: a hint of 800 x 900 gives 1000 x 900.
    resize(sizeHint().expandedTo(QSize(1000, 720)));
}

void CHTMLDialog::ShowBrowser() {
    EnsureBrowser();
    ShowWindow();
}

bool CHTMLDialog::OpenAddress(const QString& address) {
    EnsureBrowser();
    if (!m_browser) return false;
    const QUrl url = platform::web::BrowsableUrl(address);
    if (url.isEmpty()) return false;
    // True means only that the navigation was started; PageLoaded tells when the page is in.
    m_browser->Navigate(url);
    return true;
}

void CHTMLDialog::OnOpenFile() {
    const QString path = platform::ui::GetOpenFileName(QString(), QStringLiteral("  Tous les fichiers (*.*)|*.*||"));
    // The chosen path goes into the address box; "Go" opens it.
    if (!path.isEmpty()) SetText(browserid::kAddress, path);
}

bool CHTMLDialog::OnTransferPlain() {
    if (!m_browser) return false;
    QString text;
    bool done = false;
    m_browser->ToPlainText([&](const QString& pageText) {
        text = pageText;
        done = true;
    });
    if (!platform::web::WaitUntil([&] { return done; }, kBrowserTransferTimeoutMs)) return false;
    // Looked up only once the text is in, so a timeout leaves the editor as it was and creates no
    // document.
    CMorello2View* view = GetActiveEditView();
    if (view && view->GetTextLength() > 0 && g_mainFrame) {
        // The view holds the pupil's text: the page goes into a document of its own.
        if (CMorello2App* app = CMorello2App::Instance())
            app->NewDocumentWithDefaults();
        else
            g_mainFrame->NewDocument();
        // The active view must be asked for again: the old pointer still means the pupil's text,
        // which the page would replace.
        view = GetActiveEditView();
    }
    if (!view) return false;
    view->StreamInUnicodeText(QStringLiteral("\r") + text);
    view->SetSel(0, 0);
    return true;
}

bool CHTMLDialog::OnTransferFormatted() {
    if (!m_browser) return false;
    const QMimeData* data = m_browser->CopySelection(kBrowserTransferTimeoutMs);
    CMorello2View* view = GetActiveEditView();
    if (!data || !view) return false;
    if (data->hasHtml()) {
        const platform::RtfReadReport report = view->StreamInRtf(HtmlToRtf(data->html()), true);
        // HTML comes first because it carries the formatting. When its RTF is refused the transfer
        // fails; plain text is used only if the selection offers no HTML.
        return report.ok;
    }
    if (!data->hasText()) return false;
    view->ReplaceSel(platform::ToCp1252(data->text()));
    return true;
}
