// The browser window over Qt WebEngine and its transfers into the editor.
#include "morello2/documents/web_browser.h"

#include "morello2/app/helpers.h"
#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

CHTMLDialog* WebBrowserWindow = nullptr;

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

// Runs the event loop without user input until done() holds or the bound passes; true when it held.
template <class Done> bool WaitFor(Done done, int timeoutMs) {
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

CHTMLDialog::CHTMLDialog(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, kClose, [this] { HideWindow(); });
    On(Notify::Clicked, kGo, [this] { OpenAddress(Text(kAddress)); });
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
    On(Notify::Clicked, kTransferFormatted, [this] { OnTransferFormatted(); });
    On(Notify::Clicked, kTransferPlain, [this] { OnTransferPlain(); });
}

CHTMLDialog::~CHTMLDialog() = default;

void CHTMLDialog::OnInitDialog() {
    if (auto* edit = ControlAs<QLineEdit>(kAddress))
        connect(edit, &QLineEdit::returnPressed, this, [this] { OpenAddress(Text(kAddress)); });
}

void CHTMLDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == Control(kAddress)) {
        event->accept();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

void CHTMLDialog::EnsureBrowser() {
    if (m_browser) return;
    // The web engine starts with the first showing, not with the program: most runs never browse.
    m_browser = SimpleBrowser::CreateFromControl(*this, kPlaceholder);
    if (!m_browser) return;
    m_browser->SetNotificationHandler([this](const BrowserNotification& n) {
        // The address box shows the address of the page after each top-level navigation.
        if (n.code == BrowserNotification::NavigateComplete2) SetText(kAddress, n.url);
        if (n.code == BrowserNotification::DocumentComplete) emit PageLoaded(true);
        return 0;
    });
    resize(sizeHint().expandedTo(QSize(1000, 720)));
}

void CHTMLDialog::ShowBrowser() {
    EnsureBrowser();
    ShowWindow();
}

bool CHTMLDialog::OpenAddress(const QString& address) {
    EnsureBrowser();
    if (!m_browser) return false;
    const QString typed = address.trimmed();
    QUrl url;
    if (QFileInfo(typed).isFile()) {
        url = QUrl::fromLocalFile(QFileInfo(typed).absoluteFilePath());
    } else {
        url = QUrl::fromUserInput(typed);
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    }
    if (!url.isValid()) return false;
    m_browser->Navigate(url);
    return true;
}

void CHTMLDialog::OnOpenFile() {
    const QString path = platform::ui::GetOpenFileName(QString(), QStringLiteral("  Tous les fichiers (*.*)|*.*||"));
    // The chosen path goes into the address box; "Go" opens it.
    if (!path.isEmpty()) SetText(kAddress, path);
}

bool CHTMLDialog::OnTransferPlain() {
    if (!m_browser) return false;
    QString text;
    bool done = false;
    m_browser->View()->page()->toPlainText([&](const QString& pageText) {
        text = pageText;
        done = true;
    });
    if (!WaitFor([&] { return done; }, kBrowserTransferTimeoutMs)) return false;
    CMorello2View* view = GetActiveEditView();
    if (view && view->GetTextLength() > 0 && g_mainFrame) {
        // The view holds the pupil's text: the page goes into a document of its own.
        if (CMorello2App* app = CMorello2App::Instance())
            app->NewDocumentWithDefaults();
        else
            g_mainFrame->NewDocument();
        view = GetActiveEditView();
    }
    if (!view) return false;
    view->StreamInUnicodeText(QStringLiteral("\r") + text);
    view->SetSel(0, 0);
    return true;
}

bool CHTMLDialog::OnTransferFormatted() {
    if (!m_browser) return false;
    QClipboard* clipboard = QApplication::clipboard();
    bool changed = false;
    const QMetaObject::Connection watch = connect(clipboard, &QClipboard::dataChanged, this, [&] { changed = true; });
    // The page copies its selection; a page still setting itself up may miss the first request, so it is asked
    // again each second until the bound.
    const int tries = kBrowserTransferTimeoutMs / 1000;
    for (int i = 0; i < tries && !changed; ++i) {
        m_browser->View()->setFocus();
        m_browser->View()->page()->triggerAction(QWebEnginePage::Copy);
        WaitFor([&] { return changed; }, 1000);
    }
    disconnect(watch);
    if (!changed) return false;
    const QMimeData* data = clipboard->mimeData();
    CMorello2View* view = GetActiveEditView();
    if (!data || !view) return false;
    if (data->hasHtml()) {
        const platform::RtfReadReport report = view->StreamInRtf(HtmlToRtf(data->html()), true);
        return report.ok;
    }
    if (!data->hasText()) return false;
    view->ReplaceSel(platform::ToCp1252(data->text()));
    return true;
}
