// Morello2's own web browser window: a web view with its navigation buttons, and the transfer of a page's text
// into the editor, plain or with its formatting.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/lazy_window.h"
#include "platform/web/simple_browser.h"

#include <QString>
#include <QUrl>
#include <QWidget>

// How long a transfer waits for the page to hand over its text.
inline constexpr int kBrowserTransferTimeoutMs = 10000;

using platform::web::BrowserNotification;
using platform::web::HtmlToRtf;
using platform::web::SimpleBrowser;

// The browser window (dialog 166): created once, hidden; its web view is built the first time it is shown.
class CHTMLDialog : public platform::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = browserid::kDialog;
    explicit CHTMLDialog(QWidget* parent = nullptr);
    ~CHTMLDialog() override;

    // Shows the window, its browser built first when needed.
    void ShowBrowser();
    SimpleBrowser* Browser() const { return m_browser; }
    // Opens an address: http and https addresses, and existing local files; false for anything else.
    bool OpenAddress(const QString& address);

    // 1075: the whole page's text in place of the active editor view's text (into a new document when the view
    // already holds text, so nothing the pupil wrote is lost). 1074: the page's selection pasted at the editor's
    // caret with its formatting (bold, italics, colours, sizes). False when the page gave nothing in time.
    bool OnTransferPlain();
    bool OnTransferFormatted();

signals:
    // The page at the top level finished loading (ok or not).
    void PageLoaded(bool ok);

protected:
    void OnInitDialog() override;
    // Enter in the address box opens the address; it never closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOpenFile();
    void EnsureBrowser();
    SimpleBrowser* m_browser = nullptr;
};

extern platform::ui::LazyWindow<CHTMLDialog> WebBrowserWindow;
