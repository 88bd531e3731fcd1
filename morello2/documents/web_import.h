// The web-page import: the address window, the page fetched into a private temporary file, its site-relative
// links made absolute (or its links taken out), and the file opened in a new document.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/lazy_window.h"

#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

// How long a page is waited for, and how large it may be.
inline constexpr int kWebPageTimeoutMs = 30000;
inline constexpr int kWebPageMaxBytes = 20 * 1024 * 1024;

// The address as the user typed it made into the address to fetch: blanks trimmed, "http://" put in front when
// it does not begin with "htt"; the scheme and the host are lower-cased, the path keeps its case. An empty
// address when it has 5 characters or fewer.
QUrl WebAddressFromTyped(const QString& typed);

// The root of the site of an address: its scheme, host and port, then one "/" ("http://a.io/x/y" gives
// "http://a.io/").
std::string SiteRootOf(const QUrl& address);

// The links of a page taken out: link tags dropped (an unclosed one drops the rest), anchors' opening tags (and
// of any tag whose name begins with a lower-case a) dropped, and web addresses made to no longer look like
// addresses ("http://www" and "www" become "ww", "http://" and "https://" go).
std::string CleanHtmlLinks(std::string_view html);

// Every site-relative link (href=, a double quote and a single slash) made to start with the site root, which
// ends with its own slash. A protocol-relative link ("//host/...") is left as it is.
std::string MakeSiteLinksAbsolute(std::string_view html, std::string_view siteRoot);

// The address window (dialog 820), created once, shown by command 4172.
class CWebUrl : public platform::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = webimportid::kDialog;
    explicit CWebUrl(QWidget* parent = nullptr);

    // Button 1653 and Enter in the address field.
    void OnLoadPage();
    void OnClearAddress();

protected:
    void OnInitDialog() override;
    // Enter in the address field holding more than 3 characters loads the page and goes no further.
    void keyPressEvent(QKeyEvent* event) override;
};

extern platform::ui::LazyWindow<CWebUrl> WebPageWindow;
