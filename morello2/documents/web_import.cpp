// The web-page import: address window, bounded fetch, link rewriting and the open in a new document.
#include "morello2/documents/web_import.h"

#include "morello2/app/helpers.h"
#include "morello2/app/splash.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"
#include "platform/system/web_fetch.h"
#include "platform/ui/dialog_service.h"

#include <QDir>
#include <QKeyEvent>

// Takes a typed address to a page opened in a new document. CWebUrl reads the address and the two
// check boxes and passes them to CMainFrame::ImportWebPage, which fetches the page, edits its HTML
// in memory, writes it to a temporary file and opens that file. The link editing is plain text
// search rather than HTML parsing, so the patterns are also replaced where they stand in visible
// text. The address window is hidden during the import and comes back only when the page could not
// be fetched or given a file.
platform::ui::LazyWindow<CWebUrl> WebPageWindow;

QUrl WebAddressFromTyped(const QString& typed) {
    QString address = typed.trimmed();
    if (address.size() <= 5) return {};
    if (!address.startsWith(QLatin1String("htt"), Qt::CaseInsensitive)) address.prepend(QLatin1String("http://"));
    // QUrl lower-cases the scheme and the host; the path, the query and the fragment keep their case, since
    // servers tell them apart.
    QUrl url(address, QUrl::TolerantMode);
    // Tolerant parsing can accept a text that names no host; without one there is nothing to fetch
    // and no site root to build.
    if (!url.isValid() || url.host().isEmpty()) return {};
    url.setScheme(url.scheme().toLower());
    return url;
}

std::string SiteRootOf(const QUrl& address) {
    const QUrl root =
        address.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return root.toString(QUrl::FullyEncoded).toStdString() + "/";
}

namespace {

// Copies text, leaving out each tag that starts where starts(i) holds, up to and including its ">"; an
// unclosed one drops the rest.
template <class Starts> std::string DropTags(std::string_view text, Starts starts) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (starts(i)) {
            const size_t close = text.find('>', i);
            if (close == std::string_view::npos) break;
            // Lands on the ">" itself and the loop's increment steps past it: "a<link x>b" gives
            // "ab".
            i = close;
            continue;
        }
        out += text[i];
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // The search resumes after the inserted text, so a replacement is not searched again. An
        // empty from would match at every position and the loop would not end.
        at += to.size();
    }
}

} // namespace

std::string CleanHtmlLinks(std::string_view html) {
    const std::string lower = platform::ToLower1252(html);
    const size_t n = html.size();
    std::string text = DropTags(html, [&](size_t i) {
        // The size is tested first because n - 3 would wrap around for a shorter text; i < n - 3
        // then keeps i + 3 inside. The lower-cased copy is indexed with positions of html, which
        // needs both to have the same length.
        return n > 3 && i < n - 3 && lower[i] == '<' && lower[i + 1] == 'l' && lower[i + 2] == 'i' &&
               lower[i + 3] == 'n';
    });
    const size_t m = text.size();
    // The second pass must index the result of the first, whose positions have shifted from those
    // of html. Closing "</a>" tags stay, since "/" follows their "<".
    const std::string first = text;
    text = DropTags(first, [&](size_t i) { return m > 2 && i < m - 2 && first[i] == '<' && first[i + 1] == 'a'; });
    ReplaceAll(text, "http://www", "ww");
    ReplaceAll(text, "https://www", "ww");
    ReplaceAll(text, "http://", "");
    ReplaceAll(text, "https://", "");
    ReplaceAll(text, "www", "ww");
    return text;
}

std::string MakeSiteLinksAbsolute(std::string_view html, std::string_view siteRoot) {
    static constexpr std::string_view kLink = "href=\"/";
    std::string out;
    out.reserve(html.size());
    size_t from = 0;
    for (size_t at = html.find(kLink); at != std::string_view::npos; at = html.find(kLink, at + kLink.size())) {
        const size_t slash = at + kLink.size() - 1;
        // Skipping leaves from where it was, so the untouched link is copied with the next piece
        // or with the tail.
        if (slash + 1 < html.size() && html[slash + 1] == '/') continue; // "//host/...": another site
        out.append(html.substr(from, slash - from));
        out.append(siteRoot);
        from = slash + 1;
    }
    out.append(html.substr(from));
    return out;
}

CWebUrl::CWebUrl(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, webimportid::kLoad, [this] { OnLoadPage(); });
    On(platform::ui::Notify::Clicked, webimportid::kClear, [this] { OnClearAddress(); });
}

void CWebUrl::OnInitDialog() {}

void CWebUrl::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With 3 characters or fewer, Enter goes on to the base class and nothing is loaded.
    if (enter && focusWidget() == Control(webimportid::kAddress) && Text(webimportid::kAddress).size() > 3) {
        event->accept();
        OnLoadPage();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

void CWebUrl::OnClearAddress() {
    SetText(webimportid::kAddress, QString());
}

void CWebUrl::OnLoadPage() {
    const QString typed = Text(webimportid::kAddress);
    HideWindow();
    const QUrl address = WebAddressFromTyped(typed);
    if (address.isEmpty()) return;
    if (g_mainFrame)
        g_mainFrame->ImportWebPage(address, IsChecked(webimportid::kTextOnly), IsChecked(webimportid::kRemoveLinks));
}

bool CMainFrame::ImportWebPage(const QUrl& address, bool textOnly, bool removeLinks) {
    const std::string siteRoot = SiteRootOf(address);
    CSplash splash(".\\Screen\\loadhtml.bmp");
    splash.Show();
    const platform::WebFetchResult page =
        platform::FetchWebAddress(address, platform::WebSchemes::HttpOrHttps, kWebPageTimeoutMs, kWebPageMaxBytes);
    // The page goes into a file of its own in the user's temporary folder, readable by the user only.
    std::string path;
    if (page.ok) {
        const std::string folder = platform::UserFolder(platform::UserPlace::Cache) + "/Temp";
        QDir().mkpath(platform::FromCp1252(folder));
        path = platform::CreateUniqueTempFile("temp", ".html", folder);
    }
    // An empty path stands for a temporary file that could not be made, which also covers a folder
    // that mkpath failed to create.
    if (!page.ok || path.empty()) {
        // Closed before the message box on both failure roads, so the splash is not left up while
        // the user answers.
        splash.Close();
        // toDisplayString leaves a password out of the trace.
        TraceLine(FormatText("web page %s : %s\n", platform::ToCp1252(address.toDisplayString()).c_str(),
                             platform::ToCp1252(page.error).c_str()));
        platform::ui::MessageBox(QString::fromUtf8("Cette page Web n'est pas accessible..."), QString(),
                                 platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
        if (WebPageWindow) WebPageWindow->ShowWindow();
        return false;
    }
    std::string text(page.body.constData(), static_cast<size_t>(page.body.size()));
    // The body may hold NUL bytes; the page is cut at the first one.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    if (removeLinks) text = CleanHtmlLinks(text);
    text = MakeSiteLinksAbsolute(text, siteRoot);
    std::string error;
    const bool written = platform::WriteFileSafely(platform::PathFrom1252(path), text, &error);
    splash.Close();
    if (!written) {
        platform::ui::MessageBox(QString::fromUtf8("Cette page Web n'est pas accessible..."), QString(),
                                 platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
        return false;
    }
    return OpenFileInNewDocument(path, textOnly ? 1 : 0, removeLinks ? 1 : 0);
}
