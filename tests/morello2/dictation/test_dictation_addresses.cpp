// The addresses a dictation opens: the recognition page, the mail command, the web search.
#include "morello2/dictation/dictation_addresses.h"

#include <gtest/gtest.h>

namespace {

// The sizes are compared first because s.size() - end.size() is unsigned: with a shorter s it
// would wrap to a huge position and compare would throw.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(PageAddress, LanguageAndServerNameThePage) {
    // The second argument chooses the folder, 0 or 1, and the third is written into the file name:
    // 9 gives cl9a4X, 24 gives cl24a4X.
    const std::string a = RecognitionPageAddress("/opt/tellaro", 0, 9);
    EXPECT_EQ(a, "file:///opt/tellaro/reconnaissance/cl9a4X.html");
    EXPECT_TRUE(EndsWith(a, "/cl9a4X.html"));
    EXPECT_EQ(RecognitionPageAddress("/opt/tellaro", 1, 0),
              "file:///opt/tellaro/reconnaissance/public_html/SpeechTellaro/cl0a4X.html");
    // The folder comes in as single-byte text: E9 becomes the two UTF-8 bytes C3 A9 before
    // escaping, and the blank becomes %20, while the slashes stay. The literal is split because a
    // hex escape would otherwise take the following "a" as one more digit.
    EXPECT_EQ(RecognitionPageAddress("/home/l\xE9"
                                     "a/t t",
                                     0, 24),
              "file:///home/l%C3%A9a/t%20t/reconnaissance/cl24a4X.html");
}

TEST(MailCommand, SubjectAddressAndBodyAreEncoded) {
    const std::vector<VoiceCommand> list = {{"maman", "", "", "maman@example.org", 0}};
    // The list entry whose phrase is "maman" supplies the address. The subject runs from "sujet"
    // to "copier", which asks for the body.
    auto mail = ParseMailCommand("courrier maman sujet devoirs & bcc=x@y copier ouvrir", list);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->address, "maman@example.org");
    EXPECT_EQ(mail->subject, "devoirs & bcc=x@y");
    EXPECT_TRUE(mail->withBody);
    // Starts as true, so the false expected below proves that MailAddress writes the flag even
    // when nothing is cut.
    bool cut = true;
    // Escaping & and = keeps "bcc=" inside the subject instead of letting it become a mail field
    // of its own. The single carriage return becomes the pair %0D%0A.
    EXPECT_EQ(
        MailAddress(*mail,
                    "Ligne 1\rL\xE9"
                    "a ? #fin",
                    &cut),
        "mailto:maman@example.org?subject=devoirs%20%26%20bcc%3Dx%40y&body=Ligne%201%0D%0AL%C3%A9a%20%3F%20%23fin");
    EXPECT_FALSE(cut);
    // With "copier" and an empty editor the address ends in "&body=".
    EXPECT_TRUE(EndsWith(MailAddress(*mail, ""), "&body="));
    // A long body is cut at 1800 characters.
    const std::string url = MailAddress(*mail, std::string(2000, 'a'), &cut);
    EXPECT_TRUE(cut);
    // The "=" directly before the letters shows that exactly 1800 were kept, not merely that the
    // text ends in many.
    EXPECT_TRUE(EndsWith(url, "&body=" + std::string(1800, 'a')));
    // Without a subject: one blank; without "copier": no body.
    mail = ParseMailCommand("courrier maman ouvrir", list);
    ASSERT_TRUE(mail);
    // The body text "x" is passed but must not appear, since "copier" was not said.
    EXPECT_EQ(MailAddress(*mail, "x"), "mailto:maman@example.org?subject=%20");
    // No "ouvrir" after "courrier", or the phrase after "ouvrir": no mail.
    EXPECT_FALSE(ParseMailCommand("ouvrir courrier maman", list));
    EXPECT_FALSE(ParseMailCommand("courrier ouvrir maman", list));
    EXPECT_FALSE(ParseMailCommand("bonjour", list));
}

TEST(SearchCommand, ASecureAddressWithAnEncodedQuery) {
    struct Case {
        const char* spoken;
        const char* address;
    };
    // The last word chooses the kind of search: "ouvrir" gives the plain results, "lire" and the
    // accented "execute" form add btnI, and an "image" request adds tbm. A null address means no
    // search: the form ending in "ez" is no closing word. Blanks become "+", so a spoken plus must
    // become %2B to stay distinct.
    const Case cases[] = {
        {"chercher les volcans ouvrir", "https://www.google.com/search?q=les+volcans"},
        {"recherchez image de chat ouvrir", "https://www.google.com/search?q=image+de+chat&tbm=isch"},
        {"chercher 2+2=4 & caf\xE9 lire",
         "https://www.google.com/search?q=2%2B2%3D4+%26+caf%C3%A9&btnI=I'm%20feeling%20lucky"},
        {"chercher la tour ex\xE9"
         "cutez",
         nullptr},
        {"chercher la tour ex\xE9"
         "cut\xE9",
         "https://www.google.com/search?q=la+tour&btnI=I'm%20feeling%20lucky"},
        {"bonjour ouvrir", nullptr},
    };
    for (const Case& c : cases) {
        const auto url = ParseSearchCommand(c.spoken);
        if (!c.address) {
            EXPECT_FALSE(url) << c.spoken;
            continue;
        }
        // Stops the test here when no address came back, so the next line never reads an empty
        // result.
        ASSERT_TRUE(url) << c.spoken;
        EXPECT_EQ(*url, c.address) << c.spoken;
    }
}

} // namespace
