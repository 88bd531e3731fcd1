// The clipboard in one process: 1252 text, Unicode text, RTF, empty, has-text.
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace platform;

namespace {

// Sets the clipboard in one form and reads it back in others, within a single process. Text goes
// in as code page 1252 bytes or as Unicode and can be read either way, while RTF is a format of
// its own beside the plain text. Each set replaces the whole content, so the tests can follow one
// another on the one clipboard they share.
TEST(Clipboard, TextInCodePage1252AndUnicode) {
    ASSERT_TRUE(SetClipboardText1252("L'\xE9l\xE8ve \x9C"
                                     "uvre \x80 5"));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(GetClipboardText1252(), "L'\xE9l\xE8ve \x9C"
                                      "uvre \x80 5");
    EXPECT_EQ(GetClipboardUnicodeText(), QString::fromUtf8("L'élève œuvre € 5"));

    ASSERT_TRUE(SetClipboardUnicodeText(QString::fromUtf8("中 et é")));
    EXPECT_EQ(GetClipboardUnicodeText(), QString::fromUtf8("中 et é"));
    EXPECT_EQ(GetClipboardText1252(), "? et \xE9"); // one placeholder byte per character outside the code page
}

TEST(Clipboard, RichTextWithItsPlainForm) {
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252 {\\b gras} \\'e9t\\'e9\\par}";
    ASSERT_TRUE(SetClipboardRtf(rtf, "gras \xE9t\xE9"));
    EXPECT_EQ(GetClipboardRtf(), rtf);
    EXPECT_EQ(GetClipboardText1252(), "gras \xE9t\xE9");

    // RTF without a plain form does not count as text, and the plain text set before it is gone.
    ASSERT_TRUE(SetClipboardRtf(rtf));
    EXPECT_EQ(GetClipboardRtf(), rtf);
    EXPECT_FALSE(ClipboardHasText());

    // Setting plain text drops the RTF as well, so a paste cannot pick up an older rich form.
    SetClipboardText1252("plain");
    EXPECT_EQ(GetClipboardRtf(), "");
}

TEST(Clipboard, EmptyClipboardHoldsNothing) {
    SetClipboardRtf("{\\rtf1 x}", "x");
    EmptyClipboard();
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_EQ(GetClipboardText1252(), "");
    EXPECT_EQ(GetClipboardRtf(), "");
}

TEST(Clipboard, ASnapshotPutsEveryFormatBack) {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8("copié"));
    data->setData(kRtfMimeType, "{\\rtf1 copi\\'e9}");
    // The length is given because the fifth byte is a NUL, where a C string would end.
    data->setData("image/png", QByteArray("\x89PNG\0\1\2", 7));
    ASSERT_TRUE(SetClipboardMimeData(data));
    const ClipboardSnapshot snapshot = SaveClipboard();
    // At least three, since the platform may list further formats for the same data.
    EXPECT_GE(snapshot.formats.size(), 3u);

    SetClipboardText1252("autre chose");
    ASSERT_TRUE(RestoreClipboard(snapshot));
    const QMimeData* back = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QString::fromUtf8("copié"));
    EXPECT_EQ(back->data(kRtfMimeType), QByteArray("{\\rtf1 copi\\'e9}"));
    EXPECT_EQ(back->data("image/png"), QByteArray("\x89PNG\0\1\2", 7));

    // An empty clipboard comes back empty.
    EmptyClipboard();
    const ClipboardSnapshot nothing = SaveClipboard();
    EXPECT_TRUE(nothing.empty());
    SetClipboardText1252("x");
    // Restoring an empty snapshot clears the "x" set in between rather than leaving it there.
    ASSERT_TRUE(RestoreClipboard(nothing));
    EXPECT_FALSE(ClipboardHasText());
}

TEST(Clipboard, NoHolderOutsideX11) {
    SetClipboardText1252("x");
    // 0 means that no holder process took the clipboard over.
    EXPECT_EQ(HandClipboardToHolder(100), 0);
}

} // namespace

int main(int argc, char** argv) {
    // Qt's clipboard needs a live QGuiApplication, so it is created before the tests run and
    // outlives them.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
