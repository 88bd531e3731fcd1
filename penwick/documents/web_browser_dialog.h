// The writing aid's web browser window: a page read in the browser, its selection handed to the editor, as plain
// text or with its formatting.
#pragma once

#include "penwick/app/control_ids.h"
#include "platform/ui/dialog.h"
#include "platform/web/simple_browser.h"

#include <QString>

namespace penwick {

class CMorello2View;

// The address the browser window opens the first time: the home page of a web search service.
inline constexpr const char* kBrowserStartAddress = "https://www.qwant.com/";
// How long a transfer waits for the page to hand over its selection.
inline constexpr int kBrowserCopyTimeoutMs = 10000;

// Dialog 166. Created hidden by the view; its web engine starts the first time the window is shown, since most
// runs never browse.
class CHTMLDialog : public platform::ui::Dialog, public BrowserIds {
    Q_OBJECT
public:
    explicit CHTMLDialog(CMorello2View& view, QWidget* parent = nullptr);
    ~CHTMLDialog() override;

    // The editor's "Ouvrir URL": the window restored and in front, navigating to the stored address.
    void ShowAndNavigate();
    // The stored address (the start address until "Go" opens another).
    const QString& Address() const { return m_address; }
    platform::web::SimpleBrowser* Browser() const { return m_browser; }

    // "Go": the address of edit 1073 stored and opened. Web addresses (http, https) and existing local files
    // open; anything else is refused (false), the page staying as it was.
    bool OnGo();
    void OnOpenFile();
    // The page's selection in place of the editor's whole text, after a line break; the replacement can be
    // undone. With nothing selected in the page the editor is left as it is (false).
    bool OnTransferPlain();
    // The page's selection copied with its formatting (bold, italics, colours, fonts, sizes) in place of the
    // editor's whole text, undoably. False, the editor unchanged, when the page has no selection or gave nothing in
    // time.
    bool OnTransferFormatted();

signals:
    // The page at the top level finished loading.
    void PageLoaded(bool ok);

protected:
    void OnInitDialog() override;
    // Enter and Escape move the focus as Tab does: neither closes the window nor navigates.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnsureBrowser();
    bool Navigate(const QString& address);
    // Gives the browser the focus and the window the foreground, as a copy from the page needs.
    void FocusBrowser();
    CMorello2View& m_view;
    platform::web::SimpleBrowser* m_browser = nullptr;
    QString m_address = QString::fromLatin1(kBrowserStartAddress);
};

} // namespace penwick
