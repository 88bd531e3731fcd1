// The module that holds the web view over Qt WebEngine. Only this module links the web engine; the programs load
// it the first time they make a browser.
#include "platform/web/browser_engine.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform::web {

namespace {

// The page asks its browser before each navigation of the top-level page; frames of the page are not asked.
class BrowserPage : public QWebEnginePage {
public:
    BrowserPage(std::function<bool(const QUrl&)> accept, QObject* parent)
        : QWebEnginePage(parent), m_accept(std::move(accept)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || !m_accept) return true;
        return m_accept(url);
    }
    // Script errors and messages go nowhere, as with a silent browser.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    std::function<bool(const QUrl&)> m_accept;
};

class WebEngineBrowser final : public BrowserEngine {
public:
    WebEngineBrowser(QWidget* parent, const BrowserEngineEvents& events) : m_view(new QWebEngineView(parent)) {
        m_view->setPage(new BrowserPage(events.acceptNavigation, m_view));
        // Pages may not reach local files on their own, nor open windows of their own.
        QWebEngineSettings* settings = m_view->page()->settings();
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        if (events.loadStarted) QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, events.loadStarted);
        if (events.loadProgress) QObject::connect(m_view, &QWebEngineView::loadProgress, m_view, events.loadProgress);
        if (events.loadFinished) QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, events.loadFinished);
        if (events.urlChanged) QObject::connect(m_view, &QWebEngineView::urlChanged, m_view, events.urlChanged);
        if (events.linkHovered)
            QObject::connect(m_view->page(), &QWebEnginePage::linkHovered, m_view, events.linkHovered);
        if (events.titleChanged) QObject::connect(m_view, &QWebEngineView::titleChanged, m_view, events.titleChanged);
    }
    // The view belongs to its parent widget, which deletes it.
    ~WebEngineBrowser() override = default;

    QWidget* Widget() override { return m_view; }
    void Navigate(const QUrl& url) override { m_view->setUrl(url); }
    void GoBack() override { m_view->back(); }
    void GoForward() override { m_view->forward(); }
    void Stop() override { m_view->stop(); }
    QUrl Url() const override { return m_view->url(); }
    QString Title() const override { return m_view->title(); }
    QString SelectedText() const override { return m_view->page()->selectedText(); }
    void Copy() override { m_view->page()->triggerAction(QWebEnginePage::Copy); }
    void ToPlainText(std::function<void(const QString&)> done) override { m_view->page()->toPlainText(done); }
    void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) override {
        m_view->page()->runJavaScript(script, done);
    }

private:
    QWebEngineView* m_view;
};

} // namespace

} // namespace platform::web

extern "C" __attribute__((visibility("default"))) platform::web::BrowserEngine*
TellaroCreateBrowserEngine(QWidget* parent, const platform::web::BrowserEngineEvents& events) {
    // Without the application's shared OpenGL context, the views draw their pages in software; this is chosen
    // before the first view exists.
    static const bool chosen = [] {
        if (!QOpenGLContext::globalShareContext()) QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        return true;
    }();
    (void)chosen;
    return new platform::web::WebEngineBrowser(parent, events);
}
