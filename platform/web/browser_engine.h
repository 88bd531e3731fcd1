// The web view behind the embedded browser, as the programs see it. The view itself lives in a module of its own
// (libtellaro-web.so in the program folder), loaded the first time a browser is made: a start that opens no
// browser never loads the web engine, its libraries or its drawing contexts.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace platform::web {

// What the view tells the browser that owns it; each handler may be empty.
struct BrowserEngineEvents {
    // Asked before each navigation of the top-level page (frames of the page are not asked); false cancels it.
    std::function<bool(const QUrl&)> acceptNavigation;
    std::function<void()> loadStarted;
    std::function<void(int)> loadProgress;
    std::function<void(bool)> loadFinished;
    std::function<void(const QUrl&)> urlChanged;
    std::function<void(const QString&)> linkHovered;
    std::function<void(const QString&)> titleChanged;
};

// One web view and its page.
class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    // The view's widget, a child of the parent it was made for.
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QUrl& url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual QUrl Url() const = 0;
    virtual QString Title() const = 0;
    virtual QString SelectedText() const = 0;
    // Has the page copy its selection to the clipboard.
    virtual void Copy() = 0;
    // The page's text, handed over later, from the event loop.
    virtual void ToPlainText(std::function<void(const QString&)> done) = 0;
    virtual void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The module's one entry point, by this name: a new view in the parent, owned by the caller.
using CreateBrowserEngineFunction = BrowserEngine* (*)(QWidget* parent, const BrowserEngineEvents& events);
inline constexpr char kCreateBrowserEngineSymbol[] = "TellaroCreateBrowserEngine";
inline constexpr char kBrowserEngineModuleName[] = "libtellaro-web.so";

// A new view in the parent, the module loaded at the first call; null when the module cannot be loaded (the
// reason goes to the log).
std::unique_ptr<BrowserEngine> CreateBrowserEngine(QWidget* parent, const BrowserEngineEvents& events);

// Where the module is looked for, in this order: the program folder, the running program's folder, and for the
// tests and benchmarks of a build tree, that tree's program folder.
QStringList BrowserEngineModuleCandidates(const QString& programFolder, const QString& executableFolder);

// Whether the module is loaded in this process.
bool BrowserEngineLoaded();

} // namespace platform::web
