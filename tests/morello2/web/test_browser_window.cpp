// The browser window as a pupil uses it, on a page of a loopback server: the page loads, its whole text goes
// into the editor, and a paragraph selected in it comes into the editor with its bold and its colour.
#include "frame_fixture.h"

#include "morello2/documents/web_browser.h"
#include "support/loopback_http_server.h"

#include "platform/web/browser_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace frametest;
using tellaro_test::WaitFor;

// Kept by the test entry (browser_main.cpp).
extern bool g_webEngineLoadedAtStart;
// Starts as true in the test entry, so the test that expects false passes only once the fixture
// has really measured it.
extern bool g_webEngineLoadedWithTheProgram;
// Limits the measurement to the first start in the process; later ones would find the libraries
// already mapped by an earlier test's browser.
extern bool g_programStartSeen;
// Searches the process's own memory map for the library name. A map that cannot be opened counts
// as mapped, so the expectation that nothing is loaded fails rather than passing unproved.
bool WebEngineMapped();
bool OpenGLMapped();

namespace {

// The bold and the red words stand between plain ones, so a format that spreads too far or a lost
// blank shows in the text. The accented letter of the second paragraph tests the change of
// encoding on the way to the editor.
const char* const kPage = "<html><head><meta charset=\"utf-8\"><title>Page d'essai</title></head><body>"
                          "<p id=\"p1\">Un <b>mot gras</b> et du <span style=\"color:#ff0000\">rouge</span> ici.</p>"
                          "<p>Un autre paragraphe, à la fin.</p></body></html>";

class BrowserTest : public FrameTest {
protected:
    // The order matters: the program is started, the libraries are measured, the server listens
    // and holds its page, and only then does the command open the browser window. Measuring after
    // the command would find the engine that this very browser loaded.
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Start());
        // The first program started in this process, before any browser: is the web engine there already?
        if (!g_programStartSeen) {
            g_programStartSeen = true;
            g_webEngineLoadedWithTheProgram = WebEngineMapped() || OpenGLMapped();
        }
        ASSERT_TRUE(server.Listen());
        server.Serve("/page.html", kPage);
        ASSERT_NE(WebBrowserWindow, nullptr);
        Frame()->SendCommand(kIdShowWebBrowser);
        ASSERT_TRUE(WebBrowserWindow->isVisible());
        ASSERT_NE(WebBrowserWindow->Browser(), nullptr);
    }
    // GoogleTest calls this even when an assertion stopped SetUp, so the window may not exist yet.
    // It is hidden while the frame is still there, before the base class tears it down.
    void TearDown() override {
        if (WebBrowserWindow) WebBrowserWindow->HideWindow();
        FrameTest::TearDown();
    }
    // Opens the page as the pupil does: its address typed, then "Go".
    void OpenPage() {
        // The flag is a local caught by reference, so the connection is cut before the method
        // returns. It is made before the click so that a quick load is not missed. A failed
        // assertion here leaves only this helper, not the test that called it.
        bool loaded = false;
        const auto connection =
            QObject::connect(WebBrowserWindow, &CHTMLDialog::PageLoaded, [&](bool) { loaded = true; });
        WebBrowserWindow->Type(browserid::kAddress, server.Url("/page.html").toString());
        WebBrowserWindow->Click(browserid::kGo);
        ASSERT_TRUE(WaitFor([&] { return loaded; }, 30000));
        QObject::disconnect(connection);
        EXPECT_EQ(WebBrowserWindow->Text(browserid::kAddress), server.Url("/page.html").toString());
    }
    void RunScript(const QString& script) {
        bool done = false;
        // The script's result comes back through a callback, so the wait makes the call
        // synchronous: the next step of a test can count on the script having run.
        WebBrowserWindow->Browser()->RunJavaScript(script, [&](const QVariant&) { done = true; });
        ASSERT_TRUE(WaitFor([&] { return done; }));
    }
    testsupport::LoopbackHttpServer server;
};

TEST_F(BrowserTest, ThePlainTransferBringsTheWholePageAndKeepsThePupilsText) {
    OpenPage();
    View()->SetText("Mon texte");
    WebBrowserWindow->Click(browserid::kTransferPlain);
    // The transfer finishes after the click returns. The wait looks for words of the last
    // paragraph, so the text is complete when the checks below read it.
    ASSERT_TRUE(WaitFor([&] { return View()->GetText().find("autre paragraphe") != std::string::npos; }));
    const std::string text = View()->GetText();
    EXPECT_NE(text.find("Un mot gras et du rouge ici."), std::string::npos) << text;
    // The editor's text holds one byte per accented letter: the page's two-byte UTF-8 "à" has to
    // arrive as the single byte E0.
    EXPECT_NE(text.find("\xE0 la fin."), std::string::npos) << text;
    // The pupil's text stays in its own document.
    EXPECT_EQ(Frame()->Documents().size(), 2u);
}

TEST_F(BrowserTest, TheFormattedTransferKeepsBoldAndColour) {
    OpenPage();
    // selectNode takes the paragraph element itself and not just its words, so the selection
    // carries the p tag with its id into the transfer.
    RunScript(QStringLiteral("var r = document.createRange();"
                             "r.selectNode(document.getElementById('p1'));"
                             "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);"));
    // The editor is emptied so that the paragraph can be expected at offset 0 further down.
    View()->SetText("");
    // Called directly rather than by a click, for its result. The text is read right afterwards
    // without a wait, so the transfer must be complete when the call returns true.
    ASSERT_TRUE(WebBrowserWindow->OnTransferFormatted());
    const std::string text = View()->GetText();
    const size_t bold = text.find("mot gras");
    const size_t red = text.find("rouge");
    ASSERT_NE(bold, std::string::npos) << text;
    ASSERT_NE(red, std::string::npos) << text;
    EXPECT_EQ(text.find("autre paragraphe"), std::string::npos) << "only the selection: " << text;
    // One past the first letter lies inside the run whether a position stands for the character
    // before it or after it; the first offset itself would sit on the border between two formats.
    const platform::CharFormat boldFormat = View()->GetCharFormatAt(static_cast<int>(bold) + 1);
    // Bold may be kept as an effect bit or as a weight, and either form is accepted.
    EXPECT_TRUE((boldFormat.effects & platform::kCfeBold) || boldFormat.weight >= 600);
    EXPECT_EQ(View()->GetCharFormatAt(static_cast<int>(red) + 1).textColor, platform::Rgb(255, 0, 0));
    // The paragraph's id is no link: the text is neither underlined nor a link target.
    for (size_t at : {bold, red}) {
        const platform::CharFormat format = View()->GetCharFormatAt(static_cast<int>(at) + 1);
        EXPECT_TRUE(format.linkTarget.empty()) << at;
        EXPECT_FALSE(format.effects & platform::kCfeUnderline) << at;
        EXPECT_FALSE(format.effects & platform::kCfeLink) << at;
    }
    EXPECT_EQ(text.find("Un mot gras et du rouge ici."), 0u) << "the paragraph first, with plain blanks: " << text;
    // No offset is added here: the blank before "ici" and its first letter are both plain, so bold
    // found at this place would have run on past its word.
    const platform::CharFormat plain = View()->GetCharFormatAt(static_cast<int>(text.find("ici")));
    EXPECT_FALSE(plain.effects & platform::kCfeBold);
}

TEST_F(BrowserTest, ANonZeroAnswerToTheNavigationNoticeCancelsIt) {
    OpenPage();
    server.Serve("/interdit.html", "<p>Interdit</p>");
    server.Serve("/permis.html", "<p>Permis</p>");
    SimpleBrowser* browser = WebBrowserWindow->Browser();
    std::vector<std::pair<BrowserNotification::Code, QString>> seen;
    // Each notice is recorded before it is judged, so refused addresses are in the list too. Only
    // a BeforeNavigate2 for the forbidden page gets 1; other notices and addresses get 0 and go
    // on. The handler is set after OpenPage, so that first load is not in the list.
    browser->SetNotificationHandler([&](const BrowserNotification& n) {
        seen.emplace_back(n.code, n.url);
        return n.code == BrowserNotification::BeforeNavigate2 && n.url.contains("interdit") ? 1 : 0;
    });
    const auto asked = [&](const char* page) {
        return std::any_of(seen.begin(), seen.end(), [page](const auto& s) {
            return s.first == BrowserNotification::BeforeNavigate2 && s.second.contains(page);
        });
    };
    browser->Navigate(server.Url("/interdit.html"));
    // The refusal must have happened before the next navigation starts. Otherwise the second call
    // could replace the first, and the missing request would prove nothing about the handler.
    ASSERT_TRUE(WaitFor([&] { return asked("interdit"); }, 30000));
    browser->Navigate(server.Url("/permis.html"));
    // The request for the permitted page shows that navigation still works after a refusal, and
    // marks the moment at which the absence of the other request is checked.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().contains("/permis.html"); }, 30000));
    EXPECT_TRUE(asked("permis"));
    EXPECT_FALSE(server.Requests().contains("/interdit.html")) << "the cancelled page is never asked for";
}

TEST_F(BrowserTest, TheWebEngineComesWithTheFirstBrowserAndDrawsItsPage) {
    EXPECT_FALSE(g_webEngineLoadedAtStart);
    EXPECT_FALSE(g_webEngineLoadedWithTheProgram) << "a start that opens no browser loads no web engine nor OpenGL";
    // SetUp has already opened a browser, so by now the engine must be loaded, in contrast to the
    // two values kept from before.
    EXPECT_TRUE(platform::web::BrowserEngineLoaded());
    EXPECT_TRUE(WebEngineMapped());
    // A page loaded after the start is drawn: its green fills the view.
    server.Serve("/vert.html", "<html><body style=\"margin:0;background:#00c000\"></body></html>");
    SimpleBrowser* browser = WebBrowserWindow->Browser();
    browser->Navigate(server.Url("/vert.html"));
    // Looks at the centre pixel of what the widget draws. The page's green is 192, above the limit
    // of 160, and the room left on each channel allows for small colour differences. An empty
    // picture means not drawn yet, so the wait tries again.
    const auto green = [&] {
        const QImage image = browser->grab().toImage();
        if (image.isNull()) return false;
        const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
        return qRed(pixel) < 40 && qGreen(pixel) > 160 && qBlue(pixel) < 40;
    };
    EXPECT_TRUE(WaitFor(green, 30000));
}

// The module is looked for in the program folder and beside the running program; the build tree's program folder
// only for its tests and benchmarks, never beside an installed program.
TEST(BrowserModule, IsLookedForWhereTheProgramIsAndForTheTestsInTheBuildTree) {
    const QString bin = QDir::cleanPath(QStringLiteral(TELLARO_BIN_DIR));
    const QString tree = QFileInfo(bin).path();
    const QString module = QStringLiteral("/libtellaro-web.so");
    struct Case {
        QString programFolder, executableFolder;
        QStringList expected;
    };
    // The program folder comes first, then the executable's folder. Equal folders give one entry,
    // even when one has a trailing slash, as in the second row. The build tree's own folder is
    // added last, and only for an executable in its tests-bin or bench-bin: from tree/tests-bin
    // with /tmp/dossier, three places are listed.
    const Case cases[] = {
        {"/usr/lib/tellaro", "/usr/lib/tellaro", {"/usr/lib/tellaro" + module}},
        {"/opt/t/lib/tellaro", "/opt/t/lib/tellaro/", {"/opt/t/lib/tellaro" + module}},
        {"/home/eleve/Tellaro", "/opt/t/lib/tellaro", {"/home/eleve/Tellaro" + module, "/opt/t/lib/tellaro" + module}},
        {bin, bin, {bin + module}},
        {"/tmp/dossier", tree + "/tests-bin", {"/tmp/dossier" + module, tree + "/tests-bin" + module, bin + module}},
        {"/tmp/dossier", tree + "/bench-bin", {"/tmp/dossier" + module, tree + "/bench-bin" + module, bin + module}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::web::BrowserEngineModuleCandidates(c.programFolder, c.executableFolder), c.expected)
            << c.executableFolder.toStdString();
}

TEST_F(BrowserTest, OnlyWebAddressesAndLocalFilesOpen) {
    // The result tells whether the address was accepted. A javascript address would run in the
    // page being shown instead of opening one, so it is refused by its scheme, as ftp is.
    EXPECT_FALSE(WebBrowserWindow->OpenAddress(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(WebBrowserWindow->OpenAddress(QStringLiteral("ftp://h.fr/x")));
    EXPECT_TRUE(WebBrowserWindow->OpenAddress(server.Url("/page.html").toString()));
}

} // namespace
