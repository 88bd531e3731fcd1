// The colouring configuration file written from the windows and read back into them; the windows' own rules.
#include "adaptation_fixture.h"

#include "platform/ui/dialog_service.h"
#include "support/bounded_wait.h"
#include "support/hostile_inputs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// Drives the colouring windows as a user would, writes their state with WriteSylConfig, and checks
// both the bytes on disk and what ReadSylConfig puts back into fresh windows. The file is a fixed
// block of 224 bytes followed by sections introduced by marker numbers, which is why a file cut at
// 224 can still be loaded in part. Font name and size live in globals beside the windows, so tests
// set them separately. Later tests feed in damaged files, and things that are no file at all, and
// check that the settings stay usable.
constexpr platform::ColorRef kGreen = platform::Rgb(0, 255, 0);
constexpr platform::ColorRef kOrange = platform::Rgb(255, 191, 40);

// A file that cannot be opened gives an empty array, so callers check the size before they read at
// an offset.
QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads four bytes, lowest first, whatever the byte order of the machine: 15 03 00 00 in
// hexadecimal gives 0x315, which is 789. The cast to unsigned char stops a byte above 0x7F from
// spreading its sign over the higher bits. The caller must make sure that offset + 3 lies inside
// the array.
std::int32_t IntAt(const QByteArray& d, int offset) {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(d[offset + k])) << (8 * k);
    return static_cast<std::int32_t>(u);
}

// Inherits the fresh windows and the temporary folder of the fixture, so files written under Path
// disappear with the test object.
class ColouringFileTest : public AdaptationTest {
protected:
    std::string Path(const char* name) const { return (m_dir.path() + "/" + name).toStdString(); }
    std::string fontApplied;
};

// RecordFont is a plain function and cannot carry a target of its own, so it writes through this
// pointer. Null means nothing is recorded.
std::string* g_fontSeen = nullptr;
void RecordFont(const std::string& name, int, platform::ColorRef) {
    if (g_fontSeen) *g_fontSeen = name;
}

} // namespace

TEST_F(ColouringFileTest, CompleteFileIs1027BytesWithItsMarkers) {
    g_fontName = "OpenDyslexic";
    ASSERT_TRUE(WriteSylConfig(Path("a.cm")));
    const QByteArray d = ReadAll(Path("a.cm"));
    // An ASSERT, because the reads below index up to the last marker and would leave a shorter
    // array.
    ASSERT_EQ(d.size(), kColouringFileSize);
    struct Marker {
        int offset, value;
    };
    // 784 and 785 each occur twice, so a marker's value alone does not tell which section it
    // opens; the offset is checked with it.
    for (const Marker& m : {Marker{224, 789}, Marker{491, 787}, Marker{499, 785}, Marker{507, 784}, Marker{663, 783},
                            Marker{687, 784}, Marker{1011, 785}, Marker{1019, 786}})
        EXPECT_EQ(IntAt(d, m.offset), m.value) << m.offset;
    EXPECT_EQ(IntAt(d, 0), static_cast<std::int32_t>(kRed));
    EXPECT_EQ(IntAt(d, 8), static_cast<std::int32_t>(kGrey));
    EXPECT_EQ(IntAt(d, 24), 1);  // silent letters ticked
    EXPECT_EQ(IntAt(d, 212), 1); // double consonants split
    EXPECT_EQ(IntAt(d, 503), 1); // separator "+"
    // The 12 letters fill bytes 228 to 239, which puts the terminating zero at 240.
    EXPECT_EQ(d.mid(228, 12), QByteArray("OpenDyslexic"));
    EXPECT_EQ(d[240], '\0');
    EXPECT_EQ(IntAt(d, 691 + 4), 0); // pair 0: the box without a control
}

TEST_F(ColouringFileTest, WrittenAndReadBack) {
    ConfigWindow->ChooseColour(cfgid::kTextColour2, FromColorRef(kGreen));
    ConfigWindow->ChooseColour(cfgid::kBackColour3, FromColorRef(kOrange));
    ConfigWindow->Choose(cfgid::kMode, 5);
    ConfigWindow->Choose(cfgid::kSeparator, 4);
    Tick(ConfigWindow, cfgid::kSplitDoubles, false);
    Tick(ConfigWindow, cfgid::kKeepIrregular, true);
    Tick(ConfigWindow, cfgid::kEndingsOnly, true);
    // Clearing every sound first makes 3 and 39 the only ticked ones, which the loop after reading
    // relies on.
    ComplexSoundsWindow->Click(soundid::kDeselectAll);
    Tick(ComplexSoundsWindow, DialogSP::SoundBox(3), true);
    Tick(ComplexSoundsWindow, DialogSP::SoundBox(39), true);
    ComplexSoundsWindow->ChooseColour(DialogSP::SoundPicker(39), FromColorRef(kGreen));
    // Sound 2 gets a colour but no tick, to show that the two are stored independently.
    ComplexSoundsWindow->ChooseColour(DialogSP::SoundPicker(2), FromColorRef(kOrange));
    ComplexSoundsWindow->Choose(soundid::kDisplayMode, 2);
    LetterTreatmentWindow->Choose(letterid::kLetter, 35);
    LetterTreatmentWindow->ChooseColour(letterid::kLetterColour, FromColorRef(kGreen));
    g_fontName = "DejaVu Serif";
    g_fontSize = 18;
    ASSERT_TRUE(WriteSylConfig(Path("b.cm")));

    // Fresh windows with their start values, then the file.
    DestroyColouringWindows();
    CreateColouringWindows();
    // The font name is a global and survives the new windows, so it is changed here; otherwise the
    // check on it would pass without the file being read.
    g_fontName = "Arial";
    ReadSylConfig(Path("b.cm"), true);
    EXPECT_EQ(g_fontFromColouringConfig, 1);
    // The arrays count from 0 and the control names from 1, so the second text colour is at index
    // 1 and the third back colour at index 2.
    EXPECT_EQ(SyllableToolBar->textColours[1], kGreen);
    EXPECT_EQ(SyllableToolBar->backColours[2], kOrange);
    EXPECT_EQ(ToColorRef(ConfigWindow->Colour(cfgid::kTextColour2)), kGreen);
    EXPECT_EQ(ToColorRef(SyllableToolBar->ControlBackground(sylbarid::kSwatch2)), kGreen);
    EXPECT_EQ(ConfigWindow->CurSel(cfgid::kMode), 5);
    EXPECT_EQ(ConfigWindow->CurSel(cfgid::kSeparator), 4);
    EXPECT_FALSE(ConfigWindow->IsChecked(cfgid::kSplitDoubles));
    EXPECT_TRUE(ConfigWindow->IsChecked(cfgid::kKeepIrregular));
    EXPECT_TRUE(ConfigWindow->IsChecked(cfgid::kEndingsOnly));
    // Starts at 1 because entry 0 has no control. The check box and the stored flag are compared
    // separately, since both must follow the file.
    for (int s = 1; s <= DialogSP::kSoundCount; ++s) {
        EXPECT_EQ(ComplexSoundsWindow->SoundTicked(s), s == 3 || s == 39) << s;
        EXPECT_EQ(ComplexSoundsWindow->soundFlags[s], s == 3 || s == 39 ? 1 : 0) << s;
    }
    EXPECT_EQ(ComplexSoundsWindow->SoundColour(39), kGreen);
    EXPECT_EQ(ComplexSoundsWindow->SoundColour(2), kOrange);
    EXPECT_EQ(ComplexSoundsWindow->CurSel(soundid::kDisplayMode), 2);
    EXPECT_EQ(LetterTreatmentWindow->CurSel(letterid::kLetter), 35);
    EXPECT_EQ(LetterTreatmentWindow->storedLetterColour, kGreen);
    EXPECT_EQ(g_fontName, "DejaVu Serif");
    EXPECT_EQ(g_fontSize, 18);
    // Written again, the same bytes.
    ASSERT_TRUE(WriteSylConfig(Path("c.cm")));
    // Comparing whole files also catches a changed setting that was lost in reading but is not
    // named in the checks above.
    EXPECT_EQ(ReadAll(Path("b.cm")), ReadAll(Path("c.cm")));
}

TEST_F(ColouringFileTest, FontAppliedOnlyWhenTheUserLoads) {
    g_fontSeen = &fontApplied;
    SetColouringApplyFontHook(&RecordFont);
    g_fontName = "DejaVu Sans Mono";
    ASSERT_TRUE(WriteSylConfig(Path("f.cm")));
    ReadSylConfig(Path("f.cm"), true);
    // Reading the file takes over the font settings but does not call the hook; that happens
    // through the Load button below.
    EXPECT_EQ(fontApplied, "");
    platform::ui::FakeDialogService& dialogs = platform::ui::InstallFakeDialogs();
    // The queued name is the answer the fake file dialog gives when Load asks for a file.
    dialogs.files.push_back({QString::fromStdString(Path("f.cm"))});
    SyllableConfigWindow->ShowWindow();
    SyllableConfigWindow->Click(sylsaveid::kLoad);
    EXPECT_EQ(fontApplied, "DejaVu Sans Mono");
    EXPECT_FALSE(SyllableConfigWindow->isVisible());
    // The hook and its pointer are cleared because fontApplied dies with this test object, and a
    // later call would write into a destroyed string.
    SetColouringApplyFontHook(nullptr);
    g_fontSeen = nullptr;
}

TEST_F(ColouringFileTest, SavedUnderANameWithoutExtension) {
    platform::ui::FakeDialogService& dialogs = platform::ui::InstallFakeDialogs();
    dialogs.files.push_back({QString::fromStdString(Path("maconfig"))});
    SyllableConfigWindow->Click(sylsaveid::kSave);
    // The size is read under "maconfig.cm", so this fails unless the extension was added to the
    // chosen name.
    EXPECT_EQ(QFileInfo(QString::fromStdString(Path("maconfig.cm"))).size(), kColouringFileSize);
}

TEST_F(ColouringFileTest, ShortFileLoadsItsFixedBlockOnly) {
    ConfigWindow->Choose(cfgid::kMode, 3);
    ASSERT_TRUE(WriteSylConfig(Path("full.cm")));
    // 224 bytes end just before the first marker, leaving the fixed block and none of the
    // sections.
    QByteArray d = ReadAll(Path("full.cm")).left(224);
    QFile f(QString::fromStdString(Path("short.cm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
    f.close();
    DestroyColouringWindows();
    CreateColouringWindows();
    // The separator, the endings box and the font are set after the windows are rebuilt, so that
    // values kept from here can be told from values read. The mode is in the fixed block and must
    // come from the file.
    ConfigWindow->Choose(cfgid::kSeparator, 6);
    Tick(ConfigWindow, cfgid::kEndingsOnly, true);
    g_fontName = "Arial";
    ReadSylConfig(Path("short.cm"), false);
    EXPECT_EQ(ConfigWindow->CurSel(cfgid::kMode), 3);
    EXPECT_EQ(ConfigWindow->CurSel(cfgid::kSeparator), 6);
    EXPECT_TRUE(ConfigWindow->IsChecked(cfgid::kEndingsOnly));
    EXPECT_EQ(g_fontName, "Arial");
    // A missing file changes nothing.
    ReadSylConfig(Path("none.cm"), false);
    EXPECT_EQ(ConfigWindow->CurSel(cfgid::kMode), 3);
}

TEST_F(ColouringFileTest, FontFieldWithoutItsEndIsCut) {
    ASSERT_TRUE(WriteSylConfig(Path("g.cm")));
    QByteArray d = ReadAll(Path("g.cm"));
    // Fills all 255 bytes of the name field, 228 to 482, leaving no terminating zero; the size at
    // 483 is untouched.
    for (int k = 228; k < 228 + 255; ++k)
        d[k] = 'x';
    QFile f(QString::fromStdString(Path("g.cm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
    f.close();
    ReadSylConfig(Path("g.cm"), true);
    // One of the 255 bytes is given up for the missing end, so 254 letters remain and the reader
    // does not run on into the size.
    EXPECT_EQ(g_fontName, std::string(254, 'x'));
    EXPECT_EQ(IntAt(d, 483), g_fontSize);
}

TEST_F(ColouringFileTest, ChangingASyllableColourRewritesTheDefaultFile) {
    const std::string path = g_appFolder + "/" + kDefaultColouringFile;
    // The file must be absent at first, or its presence later would not prove that the colour
    // change wrote it.
    ASSERT_FALSE(QFile::exists(QString::fromStdString(path)));
    ConfigWindow->ChooseColour(cfgid::kTextColour2, FromColorRef(kGreen));
    EXPECT_EQ(ToColorRef(SyllableToolBar->ControlBackground(sylbarid::kSwatch2)), kGreen);
    const QByteArray d = ReadAll(path);
    ASSERT_EQ(d.size(), kColouringFileSize);
    // Colours take four bytes each, so the second text colour is at offset 4.
    EXPECT_EQ(IntAt(d, 4), static_cast<std::int32_t>(kGreen));
    // The letter colour is kept by the window and stored at the next save, not at once.
    LetterTreatmentWindow->ChooseColour(letterid::kLetterColour, FromColorRef(kOrange));
    EXPECT_EQ(IntAt(ReadAll(path), 188), static_cast<std::int32_t>(kRed));
    SaveDefaultSylConfig();
    EXPECT_EQ(IntAt(ReadAll(path), 188), static_cast<std::int32_t>(kOrange));
}

TEST_F(ColouringFileTest, LetterWindowGivesTheLowerCaseLetter) {
    std::string letter;
    int style = -1;
    // Stands in for the action that formats a letter and keeps what the window passes to it.
    GetColouringActions().formatLetter = [&](const std::string& l, platform::ColorRef, platform::ColorRef, int s) {
        letter = l;
        style = s;
    };
    LetterTreatmentWindow->Choose(letterid::kLetter, 35);
    LetterTreatmentWindow->Choose(letterid::kStyle, 2);
    EXPECT_EQ(LetterTreatmentWindow->ItemText(letterid::kLetter, 35), QString::fromUtf8("Ç")); // shown as a capital
    LetterTreatmentWindow->Click(letterid::kRun);
    // Waits for the handler instead of assuming that it has run by the time Click returns.
    tellaro_test::WaitFor([&] { return !letter.empty(); });
    // The list shows Ç, but the action receives the single byte 0xE7, which is ç in Windows-1252.
    EXPECT_EQ(letter, std::string(1, '\xE7'));
    EXPECT_EQ(style, 2);
}

TEST_F(ColouringFileTest, CloseHidesAndShowingFindsTheControlsAsLeft) {
    ConfigWindow->ShowWindow();
    Tick(ConfigWindow, cfgid::kInsertSeparators, true);
    // Closing must hide the window without destroying it, because the global pointer is used again
    // straight afterwards.
    ConfigWindow->close();
    EXPECT_FALSE(ConfigWindow->isVisible());
    ConfigWindow->ShowWindow();
    EXPECT_TRUE(ConfigWindow->IsChecked(cfgid::kInsertSeparators));
    EXPECT_EQ(ConfigWindow->windowTitle(), QStringLiteral("Module Tranchet : configuration"));
    ConfigWindow->Click(cfgid::kClose);
    EXPECT_FALSE(ConfigWindow->isVisible());
}

// Every damaged, cut and foreign form of a colouring file, loaded by the user: no crash, the file as it was, and
// a font size no text can have (a damaged size field) is not given to the text.
TEST_F(ColouringFileTest, DamagedAndForeignFilesAreReadAsFarAsTheyAreSound) {
    g_fontName = "Arial";
    g_fontSize = 14;
    ASSERT_TRUE(WriteSylConfig(Path("good.cm")));
    const QByteArray written = ReadAll(Path("good.cm"));
    // The length is passed explicitly because the file contains zero bytes, at which a plain C
    // string would end.
    const std::string good(written.constData(), static_cast<size_t>(written.size()));
    SetColouringApplyFontHook([](const std::string&, int points, platform::ColorRef) {
        EXPECT_GE(points, 1);
        EXPECT_LE(points, 1638);
    });
    // The markers, the font section's marker and its size.
    for (const hostile::Variant& v : hostile::All(good, {24, 28, 224, 483, 491, 507, 663, 687}, 3, 200)) {
        SCOPED_TRACE(v.name);
        hostile::Spit(Path("bad.cm"), v.bytes);
        ReadSylConfig(Path("bad.cm"), false);
        // Loading must leave even a damaged file byte for byte as it was.
        EXPECT_EQ(hostile::Slurp(Path("bad.cm")), v.bytes);
        // The size is not reset between variants, so a bad value that was taken over is caught
        // under the name of the variant that brought it.
        EXPECT_GE(g_fontSize, 1);
        EXPECT_LE(g_fontSize, 1638);
    }
    SetColouringApplyFontHook(nullptr);
}

TEST_F(ColouringFileTest, NoFileInItsPlaceChangesNothingAndNeverWaits) {
    ConfigWindow->Choose(cfgid::kMode, 2);
    for (hostile::NotAFile kind : hostile::kNotAFiles) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(Path("x.cm"), kind);
        {
            // Read on the window's thread, as the program does; a reader stuck on the pipe is released and said.
            hostile::PipeRelease release(Path("x.cm"));
            // The inner block ends the life of the release helper before the next kind is made at
            // the same path.
            ReadSylConfig(Path("x.cm"), false);
            EXPECT_FALSE(release.Released()) << "the colouring settings waited for a writer";
        }
        EXPECT_EQ(ConfigWindow->CurSel(cfgid::kMode), 2);
    }
    // A file far larger than the settings is no colouring file either.
    hostile::Spit(Path("big.cm"), std::string(kColouringFileMaxBytes + 1, '\x01'));
    ReadSylConfig(Path("big.cm"), false);
    EXPECT_EQ(ConfigWindow->CurSel(cfgid::kMode), 2);
}
