// The embedded web browser that a dialog places over one of its controls: navigation, its state, its events as
// notifications, the page's text and selection; and the HTML of a copied selection made into RTF.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/web/browser_engine.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QMimeData;

namespace platform::web {

// What the browser tells its parent, one record per event; each event fills only its own fields.
struct BrowserNotification {
    enum Code {
        BeforeNavigate2,
        DocumentComplete,
        DownloadBegin,
        ProgressChange,
        DownloadComplete,
        NavigateComplete2,
        StatusTextChange,
        TitleChange
    };
    Code code = BeforeNavigate2;
    QString url;
    QString frameName;
    QString headers;
    int progress = 0;
    int progressMax = 0;
    QString text;
};

// The wrapper of the web view: navigation, its state, and its events as notifications to the parent's
// handler (for BeforeNavigate2 of the top-level page, a non-zero answer cancels the navigation).
class SimpleBrowser : public QWidget {
    Q_OBJECT
public:
    using NotificationHandler = std::function<int(const BrowserNotification&)>;
    // A browser over the view the web engine's module makes; null when the module cannot be loaded.
    static SimpleBrowser* Create(QWidget* parent = nullptr);
    ~SimpleBrowser() override;

    // Builds the browser in place of the placeholder control of the dialog, at its place in the layout; null when
    // the web engine cannot be loaded (the placeholder then stays).
    static SimpleBrowser* CreateFromControl(platform::ui::Dialog& dialog, int placeholderId);

    void Navigate(const QUrl& url);
    void GoBack();
    void GoForward();
    void Stop();
    bool GetBusy() const { return m_busy; }
    QString GetLocationURL() const;
    QString Title() const;
    // The page's selected text, and its whole text (handed over later, from the event loop).
    QString SelectedText() const;
    void ToPlainText(std::function<void(const QString&)> done);
    void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done);
    // Gives the keyboard to the page.
    void FocusPage();
    // Asks the page to copy its selection to the clipboard, without waiting.
    void Copy();
    void SetNotificationHandler(NotificationHandler handler) { m_handler = std::move(handler); }
    // Sends a notification to the parent's handler; its answer (0 without a handler).
    int Notify(const BrowserNotification& notification);
    // Has the page copy its selection to the clipboard. A page still setting itself up may miss a request, so it
    // is asked again each second until the bound. The clipboard's data once it changed; null when it did not.
    const QMimeData* CopySelection(int timeoutMs);

private:
    explicit SimpleBrowser(QWidget* parent);
    bool MakeView();

    std::unique_ptr<BrowserEngine> m_engine;
    NotificationHandler m_handler;
    bool m_busy = false;
};

// The address a browser window opens for what the pupil typed: an existing local file, or an http or https
// address; an empty address for anything else (javascript:, file: of nothing, other schemes).
QUrl BrowsableUrl(const QString& typed);

// The web engine cannot start its sandbox for the root user, and then ends the whole program, with the text in
// its editor. For root it is told to run without the sandbox (unless the environment already says what to do).
// Called at the start of main, before the engine exists.
void LetTheWebEngineStartAsRoot();

// The program's own windows never draw through OpenGL, yet on X11 its drawing libraries (some 50 MB with a
// software renderer) are loaded with the application. Unless the environment already chooses, the application
// starts without them; the browser then draws its pages without OpenGL too. Called at the start of main, before
// the application exists.
void StartWithoutOpenGL();
/// Called once the application exists: the choice is settled for this program, and the programs it starts (the
/// desktop's opener, the converters, the dictation browser) get the environment as it was.
void SettleOpenGLChoice();
/// Whether this program draws without OpenGL (chosen by StartWithoutOpenGL or by the environment).
bool StartedWithoutOpenGL();

// Runs the event loop without user input until done() holds or the bound passes; true when it held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// The HTML of a copied selection made into RTF by the rich-text layer (bold, italics, underline, colours,
// fonts and sizes kept).
std::string HtmlToRtf(const QString& html);

} // namespace platform::web
