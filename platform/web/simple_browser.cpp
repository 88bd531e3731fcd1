// The embedded web browser over the web engine's module, and the HTML of a copied selection made into RTF.
#include "platform/web/simple_browser.h"

#include "platform/richedit/rich_document.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace platform::web {

// Wraps the web engine's view in a widget that reports page events to one handler, prepares the
// process environment for the engine, and turns HTML into RTF. Create hands out a browser only
// once MakeView has given it an engine, so the forwarding methods use m_engine unchecked. The
// OpenGL choice runs in order: StartWithoutOpenGL sets a variable, SettleOpenGLChoice withdraws
// it, and a flag keeps the answer for later callers.
void LetTheWebEngineStartAsRoot() {
    // Chromium refuses to run as root with its sandbox on. A variable already set, whatever its
    // value, is left alone.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {
bool g_choseNoOpenGL = false; // the variable was set here, not by the environment
// Outlives the variable: StartedWithoutOpenGL must still answer true after SettleOpenGLChoice has
// unset it.
bool g_withoutOpenGL = false;
} // namespace

void StartWithoutOpenGL() {
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        g_choseNoOpenGL = true;
    }
    // Read back, since the environment may already have held another value, which then stands and
    // makes this false.
    g_withoutOpenGL = qgetenv("QT_XCB_GL_INTEGRATION") == "none";
}

// Needs the application object, because the query goes to its platform plugin. A value that came
// from the environment is left in place for child programs.
void SettleOpenGLChoice() {
    if (!g_choseNoOpenGL) return;
    // The display layer reads the variable when it is first asked about OpenGL, and keeps its answer: it is asked
    // now, then the variable goes, so that no program started from here draws without OpenGL.
    QOpenGLContext::supportsThreadedOpenGL();
    qunsetenv("QT_XCB_GL_INTEGRATION");
    g_choseNoOpenGL = false;
}

bool StartedWithoutOpenGL() {
    return g_withoutOpenGL || qgetenv("QT_XCB_GL_INTEGRATION") == "none";
}

// Checks done every 20 ms in a nested event loop until it holds or the time is up. done runs
// several times, so it should be cheap and repeatable.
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
    // The check beforehand avoids entering the loop for a condition that already holds. User input
    // is held back so that clicks and keys cannot start other work during the wait.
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

SimpleBrowser::SimpleBrowser(QWidget* parent) : QWidget(parent) {}

SimpleBrowser* SimpleBrowser::Create(QWidget* parent) {
    auto* browser = new SimpleBrowser(parent);
    if (browser->MakeView()) return browser;
    delete browser;
    return nullptr;
}

// The handlers are filled in before the engine is made, because the view connects them in its
// constructor and skips empty ones. On false, m_engine stays null and Create deletes the widget.
bool SimpleBrowser::MakeView() {
    BrowserEngineEvents events;
    events.acceptNavigation = [this](const QUrl& url) {
        BrowserNotification n;
        n.code = BrowserNotification::BeforeNavigate2;
        n.url = url.toString();
        // A non-zero answer from the handler cancels the navigation; without a handler Notify
        // gives 0 and the page loads.
        return Notify(n) == 0;
    };
    events.loadStarted = [this] {
        m_busy = true;
        Notify(Event(BrowserNotification::DownloadBegin));
    };
    events.loadProgress = [this](int progress) {
        BrowserNotification n;
        n.code = BrowserNotification::ProgressChange;
        n.progress = progress;
        n.progressMax = 100;
        Notify(n);
    };
    // The success flag is ignored, so a failed load also sends both notifications. m_busy is
    // cleared first, so the handler already finds the browser idle.
    events.loadFinished = [this](bool) {
        m_busy = false;
        Notify(Event(BrowserNotification::DownloadComplete));
        BrowserNotification n;
        n.code = BrowserNotification::DocumentComplete;
        n.url = GetLocationURL();
        Notify(n);
    };
    events.urlChanged = [this](const QUrl& url) {
        BrowserNotification n;
        n.code = BrowserNotification::NavigateComplete2;
        n.url = url.toString();
        Notify(n);
    };
    // The engine sends an empty address when the pointer leaves a link, which clears the status
    // text.
    events.linkHovered = [this](const QString& url) {
        BrowserNotification n;
        n.code = BrowserNotification::StatusTextChange;
        n.text = url;
        Notify(n);
    };
    events.titleChanged = [this](const QString& title) {
        BrowserNotification n;
        n.code = BrowserNotification::TitleChange;
        n.text = title;
        Notify(n);
    };
    m_engine = CreateBrowserEngine(this, events);
    if (!m_engine) return false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_engine->Widget());
    return true;
}

// Left to the QWidget base, the view would be deleted after m_handler is gone. The engine's own
// destructor does not touch the view.
SimpleBrowser::~SimpleBrowser() {
    // The view goes first, while the handlers its signals reach are still whole.
    if (m_engine) delete m_engine->Widget();
}

// Puts a browser in the placeholder's grid cell. On a null return the placeholder is still visible
// and in its layout, since it is changed only after Create succeeds.
SimpleBrowser* SimpleBrowser::CreateFromControl(platform::ui::Dialog& dialog, int placeholderId) {
    QWidget* placeholder = dialog.Control(placeholderId);
    if (!placeholder || !placeholder->parentWidget()) return nullptr;
    QWidget* container = placeholder->parentWidget();
    auto* browser = Create(container);
    if (!browser) return nullptr;
    // The larger value wins in each direction: a placeholder minimum of 800 by 100 gives 800 by
    // 400.
    browser->setMinimumSize(placeholder->minimumSize().expandedTo(QSize(640, 400)));
    if (auto* grid = qobject_cast<QGridLayout*>(container->layout())) {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        const int index = grid->indexOf(placeholder);
        // The cell must be read before removeWidget, which forgets it. A placeholder that is not
        // directly in this grid leaves the defaults, row 0 and column 0.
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
    m_engine->Navigate(url);
}

void SimpleBrowser::GoBack() {
    m_engine->GoBack();
}

void SimpleBrowser::GoForward() {
    m_engine->GoForward();
}

void SimpleBrowser::Stop() {
    m_engine->Stop();
}

QString SimpleBrowser::GetLocationURL() const {
    return m_engine->Url().toString();
}

QString SimpleBrowser::Title() const {
    return m_engine->Title();
}

QString SimpleBrowser::SelectedText() const {
    return m_engine->SelectedText();
}

// Returns before the text is there; whatever done captures must live until it is called.
void SimpleBrowser::ToPlainText(std::function<void(const QString&)> done) {
    m_engine->ToPlainText(std::move(done));
}

void SimpleBrowser::RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
    m_engine->RunJavaScript(script, std::move(done));
}

void SimpleBrowser::Copy() {
    m_engine->Copy();
}

void SimpleBrowser::FocusPage() {
    m_engine->Widget()->setFocus();
}

// Parses the HTML into a text document, cleans up its anchors and blanks, then writes that
// document as RTF. Both cleanups first collect positions and then edit, since editing would
// disturb the blocks and fragments being walked.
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
        // With a selection, charFormat is that of the character before the cursor, here the last
        // of the piece. Starting from it keeps font and colour, as setCharFormat replaces the
        // whole format.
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
    // One character replaces one, so the positions collected earlier stay valid: index 3 in a
    // block starting at 12 is 15 before and after.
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

// The page copies asynchronously, so each round asks again and waits up to a second for the
// clipboard to change. Rounds are whole seconds: 2500 gives two, and less than 1000 gives none and
// returns null. The returned data belongs to the clipboard.
const QMimeData* SimpleBrowser::CopySelection(int timeoutMs) {
    QClipboard* clipboard = QApplication::clipboard();
    bool changed = false;
    const QMetaObject::Connection watch = connect(clipboard, &QClipboard::dataChanged, this, [&] { changed = true; });
    for (int i = 0; i < timeoutMs / 1000 && !changed; ++i) {
        FocusPage();
        m_engine->Copy();
        WaitUntil([&] { return changed; }, 1000);
    }
    // The handler refers to the local variable changed, so it must be disconnected before
    // returning.
    disconnect(watch);
    return changed ? clipboard->mimeData() : nullptr;
}

QUrl BrowsableUrl(const QString& typed) {
    const QString address = typed.trimmed();
    const QFileInfo file(address);
    // Existing files come first, so a typed file name is not taken for a host name; a relative one
    // is resolved against the current folder.
    if (file.isFile()) return QUrl::fromLocalFile(file.absoluteFilePath());
    const QUrl url = QUrl::fromUserInput(address);
    const QString scheme = url.scheme().toLower();
    // fromUserInput gives a bare host name the http scheme. Other schemes, folders (which become
    // file addresses) and blank input all yield an empty URL.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return {};
    return url;
}

} // namespace platform::web
