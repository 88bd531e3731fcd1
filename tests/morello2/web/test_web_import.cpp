// The web-page import's address, site root and link rewriting.
#include "morello2/documents/web_browser.h"
#include "morello2/documents/web_import.h"
#include "platform/richedit/rich_edit.h"

#include <gtest/gtest.h>

namespace {

TEST(WebImportAddress, TheTypedAddressKeepsTheCaseOfItsPath) {
    struct Case {
        const char* typed;
        const char* address; // empty: dropped
    };
    const Case cases[] = {
        {"www.site.fr/Page/Un.html", "http://www.site.fr/Page/Un.html"},
        {"  HTTPS://Site.FR/A/B?Q=X  ", "https://site.fr/A/B?Q=X"},
        {"http://a.io/x/y", "http://a.io/x/y"},
        {"a.io", ""},
        {"     ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAddressFromTyped(QString::fromUtf8(c.typed)).toString().toStdString(), c.address) << c.typed;
}

TEST(WebImportAddress, TheSiteRootIsTheSchemeHostAndPort) {
    // The root ends in a slash, which the link rewriting relies on. A port is kept when the
    // address gives one, and a user name and password are left out, so they do not get into the
    // rewritten links.
    EXPECT_EQ(SiteRootOf(QUrl("http://a.io/x/y")), "http://a.io/");
    EXPECT_EQ(SiteRootOf(QUrl("https://www.example.org:8443/a/b.html?q=1#f")), "https://www.example.org:8443/");
    EXPECT_EQ(SiteRootOf(QUrl("http://user:pw@h.fr/p")), "http://h.fr/");
}

TEST(WebImportLinks, SiteRelativeLinksPointAtTheSite) {
    const std::string page = "<a href=\"/a/b.html\">x</a> <a href=\"//cdn.fr/c\">y</a> <A HREF=\"/z\">z</A> "
                             "<a href='/q'>q</a> <a href=\"rel.html\">r</a>";
    EXPECT_EQ(MakeSiteLinksAbsolute(page, "http://h.fr/"),
              "<a href=\"http://h.fr/a/b.html\">x</a> <a href=\"//cdn.fr/c\">y</a> <A HREF=\"/z\">z</A> "
              "<a href='/q'>q</a> <a href=\"rel.html\">r</a>");
}

TEST(WebImportLinks, RemovingLinksDropsTheirTagsAndDisguisesAddresses) {
    struct Case {
        const char* html;
        const char* cleaned;
    };
    const Case cases[] = {
        {"<LINK rel=\"x\">texte", "texte"},
        {"Voir <a href=\"http://www.site.fr\">le site</a>.", "Voir le site</a>."},
        {"<abbr>ONU</abbr> <area>", "ONU</abbr> "},
        {"<A HREF=\"x\">garde</A>", "<A HREF=\"x\">garde</A>"},
        {"www.site.fr et https://page.fr et http://www.x.fr", "ww.site.fr et page.fr et ww.x.fr"},
        {"avant <link rel=\"x\" sans fin", "avant "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanHtmlLinks(c.html), c.cleaned) << c.html;
}

} // namespace

namespace {

TEST(BrowserTransfer, CopiedHtmlBecomesRtfWithItsFormatsAndPlainBlanks) {
    // The blanks stand in spans of their own and one is a non-breaking space; all must arrive as
    // plain blanks.
    const QString html = QStringLiteral(
        "<p id=\"p1\" style=\"color: rgb(0, 0, 0);\">Un<span> </span><b>mot gras</b><span> </span>et du<span> "
        "</span><span style=\"color: rgb(255, 0, 0);\">rouge</span>&nbsp;ici.</p><br "
        "class=\"Apple-interchange-newline\">");
    platform::RichEdit edit;
    ASSERT_TRUE(edit.StreamInRtf(HtmlToRtf(html)).ok);
    const std::string text = edit.GetText();
    EXPECT_EQ(text.substr(0, text.find('\r')), "Un mot gras et du rouge ici.") << text;
    // In the expected text "mot" starts at 3 and "rouge" at 18, so 4 and 19 lie inside the bold
    // and the red run.
    EXPECT_TRUE(edit.GetCharFormatAt(4).effects & platform::kCfeBold);
    EXPECT_EQ(edit.GetCharFormatAt(19).textColor, platform::Rgb(255, 0, 0));
    EXPECT_TRUE(edit.GetCharFormatAt(4).linkTarget.empty());
    EXPECT_FALSE(edit.GetCharFormatAt(4).effects & platform::kCfeUnderline);
}

} // namespace
