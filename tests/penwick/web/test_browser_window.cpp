// The writing aid's browser window as a pupil uses it, on pages of a loopback server: opened from the editor's
// menu, a selection handed to the editor as plain text or with its bold and colour, the keys that do not close it.
#include "penwick/documents/web_browser_dialog.h"
#include "platform/web/simple_browser.h"
#include "tests/penwick/editor/editor_fixture.h"
#include "tests/support/loopback_http_server.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>

#include <unistd.h>

namespace penwicktest {
namespace {

using penwick::CHTMLDialog;
using tellaro_test::WaitFor;

// The page is built for the transfers. The id p1 lets a script select exactly one paragraph, the
// bold and red runs are the formats to keep or drop, and the second paragraph shows whether more
// than the selection was taken.
const char* const kPage = "<html><head><meta charset=\"utf-8\"><title>Page d'essai</title></head><body>"
                          "<p id=\"p1\">Un <b>mot gras</b> et du <span style=\"color:#ff0000\">rouge</span> ici.</p>"
                          "<p>Un autre paragraphe, à la fin.</p></body></html>";

// Fixture that joins the editor, its browser window and a loopback server. Tests usually call
// OpenPage, give the editor a text, call SelectFirstParagraph and then run a transfer; the last
// two steps read the page that is loaded at that moment.
class BrowserTest : public EditorTest {
protected:
    // The base class goes first, because View() is used a few lines below. The server listens and
    // has its page before any test can ask for it. A failed ASSERT here skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(server.Listen());
        server.Serve("/page.html", kPage);
        dialog = View()->HtmlDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(dialog->isVisible()) << "created hidden";
    }
    // The dialog is still null when SetUp stopped before fetching it, hence the check. The window
    // is hidden while the editor it came from still exists.
    void TearDown() override {
        if (dialog) dialog->HideWindow();
        EditorTest::TearDown();
    }
    // Finds the menu entry by its object name, "command" followed by the id. A failed ASSERT
    // leaves only this helper, not the test; inside Loaded, the wait then runs out and the
    // caller's own ASSERT ends the test.
    void RunFromMenu(int id) {
        QAction* action = View()->Frame()->menuBar()->findChild<QAction*>(QStringLiteral("command%1").arg(id));
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // Waits for the next page the window finishes loading.
    bool Loaded(const std::function<void()>& action) {
        bool loaded = false;
        // Connected before the action runs, so that even a load reported at once is seen. The
        // signal's bool is not looked at: true from Loaded says that the signal came, not how the
        // load went.
        const auto connection = QObject::connect(dialog, &CHTMLDialog::PageLoaded, [&](bool) { loaded = true; });
        action();
        const bool ok = WaitFor([&] { return loaded; }, 30000);
        // The slot writes to a local variable by reference. Left connected, it would write to a
        // dead variable at the next page load.
        QObject::disconnect(connection);
        return ok;
    }
    // The address typed and "Go", then the menu's "Ouvrir URL" on the stored address, as the pupil does.
    void OpenPage() {
        // Each of the two navigations is waited for separately. Started together, the first
        // PageLoaded could be taken for the second, and a test could go on while a page is still
        // changing.
        ASSERT_TRUE(Loaded([&] {
            dialog->Type(CHTMLDialog::kAddress, server.Url("/page.html").toString());
            dialog->Click(CHTMLDialog::kGo);
        }));
        ASSERT_TRUE(Loaded([&] { RunFromMenu(penwick::viewcmd::kOpenUrl); }));
        ASSERT_TRUE(dialog->isVisible());
    }
    void RunScript(const QString& script) {
        bool done = false;
        // The script's result comes back through a callback, so the helper waits for it before the
        // next step relies on what the script did.
        dialog->Browser()->RunJavaScript(script, [&](const QVariant&) { done = true; });
        ASSERT_TRUE(WaitFor([&] { return done; }));
    }
    void SelectFirstParagraph() {
        // Ranges already on the page are removed first, so that the paragraph's contents are the
        // whole selection.
        RunScript(QStringLiteral("var r = document.createRange();"
                                 "r.selectNodeContents(document.getElementById('p1'));"
                                 "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);"));
        // The end of the script is not taken as proof that the window knows the selection. The
        // transfers need it, so it is awaited as well.
        ASSERT_TRUE(WaitFor([&] { return !dialog->Browser()->SelectedText().isEmpty(); }));
    }
    testsupport::LoopbackHttpServer server;
    CHTMLDialog* dialog = nullptr;
};

TEST_F(BrowserTest, TheMenuShowsTheWindowOnItsStoredAddress) {
    // Checked before OpenPage, which replaces the stored address with the server's.
    EXPECT_EQ(dialog->Address(), QString::fromLatin1(penwick::kBrowserStartAddress));
    OpenPage();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Navigateur Web Penwick "));
    EXPECT_EQ(dialog->Address(), server.Url("/page.html").toString());
    EXPECT_EQ(dialog->Text(CHTMLDialog::kAddress), server.Url("/page.html").toString());
    EXPECT_EQ(server.Requests().count("/page.html"), 2) << "Go, then the menu's own navigation";
    // "Fermer" hides the window; the menu brings it back.
    dialog->Click(CHTMLDialog::kClose);
    EXPECT_FALSE(dialog->isVisible());
    // Going through Loaded shows that the menu does more than show the hidden window: it loads the
    // address again.
    ASSERT_TRUE(Loaded([&] { RunFromMenu(penwick::viewcmd::kOpenUrl); }));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(BrowserTest, ThePlainTransferPutsTheSelectionInPlaceOfTheTextAndCanBeUndone) {
    OpenPage();
    View()->SetText("Mon texte");
    SelectFirstParagraph();
    dialog->Click(CHTMLDialog::kTransferPlain);
    // The selection arrives after a paragraph mark, and nothing of "Mon texte" is left.
    EXPECT_EQ(View()->GetText(), "\rUn mot gras et du rouge ici.");
    EXPECT_EQ(View()->GetCharFormatAt(3).effects & platform::kCfeBold, 0u) << "plain text";
    // A single Undo has to bring the old text back, so the removal and the insertion must count as
    // one step.
    View()->Undo();
    EXPECT_EQ(View()->GetText(), "Mon texte") << "the pupil's text comes back";
}

TEST_F(BrowserTest, WithNothingSelectedTheEditorKeepsItsText) {
    OpenPage();
    // Stale text on the clipboard makes the test sharper: a transfer that pasted without a fresh
    // copy would put these words into the editor.
    QApplication::clipboard()->setText(QStringLiteral("ancien presse-papiers"));
    View()->SetText("Mon texte");
    // Both transfers report false and leave the text alone, rather than replacing it with nothing.
    EXPECT_FALSE(dialog->OnTransferPlain());
    EXPECT_FALSE(dialog->OnTransferFormatted());
    EXPECT_EQ(View()->GetText(), "Mon texte");
}

TEST_F(BrowserTest, TheFormattedTransferKeepsBoldAndColour) {
    OpenPage();
    View()->SetText("Mon texte");
    SelectFirstParagraph();
    ASSERT_TRUE(dialog->OnTransferFormatted());
    const std::string text = View()->GetText();
    EXPECT_EQ(text.find("Mon texte"), std::string::npos) << text;
    EXPECT_EQ(text.find("autre paragraphe"), std::string::npos) << "only the selection: " << text;
    // Positions found in the string serve as character positions below. That holds because the
    // paragraph has only ASCII characters before both words.
    const size_t bold = text.find("mot gras");
    const size_t red = text.find("rouge");
    ASSERT_NE(bold, std::string::npos) << text;
    ASSERT_NE(red, std::string::npos) << text;
    // One past the start lies inside the word, away from the plain text just before it.
    const platform::CharFormat boldFormat = View()->GetCharFormatAt(static_cast<int>(bold) + 1);
    // Bold may arrive as the effect bit or as a weight; 600 and above counts as bold.
    EXPECT_TRUE((boldFormat.effects & platform::kCfeBold) || boldFormat.weight >= 600);
    EXPECT_EQ(View()->GetCharFormatAt(static_cast<int>(red) + 1).textColor, platform::Rgb(255, 0, 0));
    View()->Undo();
    EXPECT_EQ(View()->GetText(), "Mon texte") << "the pupil's text comes back";
}

TEST_F(BrowserTest, EnterAndEscapeMoveTheFocusAndNeitherNavigatesNorCloses) {
    OpenPage();
    dialog->activateWindow();
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(CHTMLDialog::kAddress));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The fixture serves no such page. Only the number of requests for it matters.
    edit->setText(server.Url("/autre.html").toString());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Focus is set again on each round, since the key before may have moved it.
        edit->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        EXPECT_TRUE(dialog->isVisible()) << key;
    }
    // A round of the event loop: a navigation, had one started, would have asked the server by now.
    ASSERT_TRUE(Loaded([&] { dialog->Click(CHTMLDialog::kGo); }));
    // Go accounts for one request; a navigation started by Return or Escape would make it two.
    EXPECT_EQ(server.Requests().count("/autre.html"), 1) << "only Go navigates";
}

TEST_F(BrowserTest, OpenFileOpensALocalPageAndOnlyWebAddressesAndFilesOpen) {
    OpenPage();
    const QString path = QString::fromStdString(Home()) + "/page-locale.html";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Locale</title></head><body><p>Texte local</p></body></html>");
    file.close();
    // The answer to the file dialog is queued before the click, which asks for it.
    dialogs->files.push_back({path});
    ASSERT_TRUE(Loaded([&] { dialog->Click(CHTMLDialog::kOpenFile); }));
    // The field shows the plain path, not a file URL.
    EXPECT_EQ(dialog->Text(CHTMLDialog::kAddress), path);
    EXPECT_EQ(dialog->Browser()->Title(), QStringLiteral("Locale"));

    // SetText changes only the field. OnGo refuses what it finds there, so Address() still gives
    // the local page opened above.
    dialog->SetText(CHTMLDialog::kAddress, QStringLiteral("javascript:alert(1)"));
    EXPECT_FALSE(dialog->OnGo());
    EXPECT_EQ(dialog->Address(), path) << "a refused address is not stored";
}

// For root the engine is told to go without its sandbox (it would end the program, with the pupil's text); a
// choice the environment already makes is kept, and nothing changes for another user.
TEST(WebEngineStart, RootRunsTheEngineWithoutItsSandboxAndAChoiceMadeIsKept) {
    // The environment belongs to the whole process, so the value is kept here and put back at the
    // end for the tests that follow.
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Starting from an unset variable leaves the choice to the function.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    platform::web::LetTheWebEngineStartAsRoot();
    // One comparison covers both cases: set for root, still unset for another user.
    EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0);
    if (::geteuid() == 0) {
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    }
    // "0" differs from the "1" written for root, so an overwritten choice would show.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
    platform::web::LetTheWebEngineStartAsRoot();
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("0"));
    // A null array means the variable was not set at all, which is not the same as set but empty.
    if (saved.isNull())
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
}

} // namespace
} // namespace penwicktest
