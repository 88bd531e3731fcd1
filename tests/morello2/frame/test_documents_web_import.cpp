// The web-page import as a pupil uses it: an address typed into the window of command 4172, the page of a
// loopback server fetched and opened in a new document through the real converter, and a page that cannot be
// fetched reported with the window brought back.
#include "frame_fixture.h"

#include "morello2/documents/web_import.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "support/loopback_http_server.h"

#include <QDir>

using namespace frametest;

namespace {

const char* const kPage = "<html><head><meta charset=\"utf-8\"><title>Essai</title></head><body>"
                          "<h1>La page</h1><p>Un <b>texte</b> venu du site, <a href=\"/Autre/Page.html\">un lien</a>."
                          "</p><p>Voir www.exemple.fr aussi.</p></body></html>";

class WebImportTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        platform::SetProcesses(nullptr);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(server.Listen());
        server.Serve("/Dossier/Page.html", kPage);
        ASSERT_NE(WebPageWindow, nullptr);
    }
    // The window of command 4172, the address typed and "Charger la page web" pressed.
    void Load(const QString& address, bool textOnly, bool removeLinks) {
        Frame()->SendCommand(kIdImportWebPage);
        ASSERT_TRUE(WebPageWindow->isVisible());
        WebPageWindow->Type(webimportid::kAddress, address);
        WebPageWindow->SetCheck(webimportid::kTextOnly, textOnly);
        WebPageWindow->SetCheck(webimportid::kRemoveLinks, removeLinks);
        WebPageWindow->Click(webimportid::kLoad);
    }
    testsupport::LoopbackHttpServer server;
};

TEST_F(WebImportTest, ALoopbackPageComesIntoANewDocument) {
    const size_t before = Frame()->Documents().size();
    // Typed without its scheme, with capitals in its path that the server tells apart.
    Load(server.Url("/Dossier/Page.html").toString().mid(7), true, false);
    EXPECT_EQ(server.Requests(), QStringList{"/Dossier/Page.html"});
    EXPECT_FALSE(WebPageWindow->isVisible());
    ASSERT_EQ(Frame()->Documents().size(), before + 1);
    const std::string text = View()->GetText();
    EXPECT_NE(text.find("Un texte venu du site, un lien."), std::string::npos) << text;
    EXPECT_TRUE(dialogs->MessageBoxes().empty());

    // With the links taken out, an address in the text no longer looks like one.
    Load(server.Url("/Dossier/Page.html").toString(), true, true);
    const std::string cleaned = View()->GetText();
    EXPECT_NE(cleaned.find("Voir ww.exemple.fr aussi."), std::string::npos) << cleaned;
}

TEST_F(WebImportTest, APageThatCannotBeFetchedIsReportedAndTheWindowComesBack) {
    const size_t before = Frame()->Documents().size();
    Load(server.Url("/absente.html").toString(), false, false);
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_EQ(dialogs->MessageBoxes().front().text, QString::fromUtf8("Cette page Web n'est pas accessible..."));
    EXPECT_TRUE(WebPageWindow->isVisible());
    EXPECT_EQ(WebPageWindow->Text(webimportid::kAddress), server.Url("/absente.html").toString());
    EXPECT_EQ(Frame()->Documents().size(), before);

    // A file address is no web page.
    WebPageWindow->HideWindow();
    Load(QStringLiteral("file:///etc/hostname"), false, false);
    EXPECT_EQ(dialogs->MessageBoxes().size(), 2u);
}

} // namespace
