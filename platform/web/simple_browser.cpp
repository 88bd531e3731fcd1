// The embedded web browser over Qt WebEngine, and the HTML of a copied selection made into RTF.
#include "platform/web/simple_browser.h"

#include "platform/richedit/rich_document.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace platform::web {

namespace {

// The page asks its browser before each navigation of the top-level page; frames of the page are not asked.
class BrowserPage : public QWebEnginePage {
public:
    BrowserPage(SimpleBrowser& browser, QObject* parent) : QWebEnginePage(parent), m_browser(browser) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame) return true;
        BrowserNotification n;
        n.code = BrowserNotification::BeforeNavigate2;
        n.url = url.toString();
        return m_browser.Notify(n) == 0;
    }
    // Script errors and messages go nowhere, as with a silent browser.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    SimpleBrowser& m_browser;
};

} // namespace

void LetTheWebEngineStartAsRoot() {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(20);
    bound.start(timeoutMs);
    if (!done()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

namespace {

BrowserNotification Event(BrowserNotification::Code code) {
    BrowserNotification n;
    n.code = code;
    return n;
}

} // namespace

SimpleBrowser::SimpleBrowser(QWidget* parent) : QWidget(parent), m_view(new QWebEngineView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPage(new BrowserPage(*this, m_view));
    // Pages may not reach local files on their own, nor open windows of their own.
    QWebEngineSettings* settings = m_view->page()->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_busy = true;
        Notify(Event(BrowserNotification::DownloadBegin));
    });
    connect(m_view, &QWebEngineView::loadProgress, this, [this](int progress) {
        BrowserNotification n;
        n.code = BrowserNotification::ProgressChange;
        n.progress = progress;
        n.progressMax = 100;
        Notify(n);
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) {
        m_busy = false;
        Notify(Event(BrowserNotification::DownloadComplete));
        BrowserNotification n;
        n.code = BrowserNotification::DocumentComplete;
        n.url = GetLocationURL();
        Notify(n);
    });
    connect(m_view, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        BrowserNotification n;
        n.code = BrowserNotification::NavigateComplete2;
        n.url = url.toString();
        Notify(n);
    });
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        BrowserNotification n;
        n.code = BrowserNotification::StatusTextChange;
        n.text = url;
        Notify(n);
    });
    connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        BrowserNotification n;
        n.code = BrowserNotification::TitleChange;
        n.text = title;
        Notify(n);
    });
}

SimpleBrowser::~SimpleBrowser() = default;

SimpleBrowser* SimpleBrowser::CreateFromControl(platform::ui::Dialog& dialog, int placeholderId) {
    QWidget* placeholder = dialog.Control(placeholderId);
    if (!placeholder || !placeholder->parentWidget()) return nullptr;
    QWidget* container = placeholder->parentWidget();
    auto* browser = new SimpleBrowser(container);
    browser->setMinimumSize(placeholder->minimumSize().expandedTo(QSize(640, 400)));
    if (auto* grid = qobject_cast<QGridLayout*>(container->layout())) {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        const int index = grid->indexOf(placeholder);
        if (index >= 0) grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(placeholder);
        grid->addWidget(browser, row, column, rowSpan, columnSpan);
        grid->setRowStretch(row, 1);
    }
    placeholder->hide();
    return browser;
}

int SimpleBrowser::Notify(const BrowserNotification& notification) {
    return m_handler ? m_handler(notification) : 0;
}

void SimpleBrowser::Navigate(const QUrl& url) {
    m_view->setUrl(url);
}

void SimpleBrowser::GoBack() {
    m_view->back();
}

void SimpleBrowser::GoForward() {
    m_view->forward();
}

void SimpleBrowser::Stop() {
    m_view->stop();
}

QString SimpleBrowser::GetLocationURL() const {
    return m_view->url().toString();
}

std::string HtmlToRtf(const QString& html) {
    QString fragment = html;
    // The browser marks a selection that ends with its paragraph by a line break of its own; the paragraph
    // already ends there.
    fragment.remove(QRegularExpression(QStringLiteral("<br[^>]*Apple-interchange-newline[^>]*>")));
    QTextDocument document;
    document.setHtml(fragment);
    // An element's id or name makes an anchor without a target; only real links stay links in the editor.
    std::vector<std::pair<int, int>> targetless;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            const QTextCharFormat format = piece.charFormat();
            if (format.isAnchor() && format.anchorHref().isEmpty())
                targetless.emplace_back(piece.position(), piece.position() + piece.length());
        }
    for (const auto& [start, end] : targetless) {
        QTextCursor cursor(&document);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        format.clearProperty(QTextFormat::IsAnchor);
        format.clearProperty(QTextFormat::AnchorName);
        format.clearProperty(QTextFormat::AnchorHref);
        cursor.setCharFormat(format);
    }
    // The blanks that the browser keeps between elements come as no-break spaces; in the editor they are the
    // blanks between words that the reading and the colouring look for.
    std::vector<int> noBreakSpaces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (int i = 0; i < text.size(); ++i)
            if (text[i] == QChar::Nbsp) noBreakSpaces.push_back(block.position() + i);
    }
    for (int position : noBreakSpaces) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = cursor.charFormat();
        cursor.insertText(QStringLiteral(" "), format);
    }
    const platform::RichDocument rich(&document);
    return rich.ToRtf();
}

const QMimeData* SimpleBrowser::CopySelection(int timeoutMs) {
    QClipboard* clipboard = QApplication::clipboard();
    bool changed = false;
    const QMetaObject::Connection watch = connect(clipboard, &QClipboard::dataChanged, this, [&] { changed = true; });
    for (int i = 0; i < timeoutMs / 1000 && !changed; ++i) {
        m_view->setFocus();
        m_view->page()->triggerAction(QWebEnginePage::Copy);
        WaitUntil([&] { return changed; }, 1000);
    }
    disconnect(watch);
    return changed ? clipboard->mimeData() : nullptr;
}

QUrl BrowsableUrl(const QString& typed) {
    const QString address = typed.trimmed();
    const QFileInfo file(address);
    if (file.isFile()) return QUrl::fromLocalFile(file.absoluteFilePath());
    const QUrl url = QUrl::fromUserInput(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return {};
    return url;
}

} // namespace platform::web
