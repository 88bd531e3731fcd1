// Outside tools of the editor: the OCR program's arguments, import through the document converter with its
// link question, and the "not found" paths.
#include "shell_fixture.h"

#include "morello2/app/outside_tools.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/clipboard.h"
#include "platform/system/folders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace shelltest;

namespace {

// A converter that writes the RTF it was given into the output folder, as the real one would, and ends as set.
class FakeConverter : public platform::RecordingProcessRunner {
public:
    std::string output;
    platform::ProcessResult result{true, true, 0, {}};
    platform::ProcessResult Run(const platform::RunRequest& request) override {
        RecordingProcessRunner::Run(request);
        const std::vector<std::string>& arguments = request.arguments;
        const auto outdir = std::find(arguments.begin(), arguments.end(), "--outdir");
        const std::string& folder = *(outdir + 1);
        const std::string& source = arguments.back();
        std::string base = source.substr(source.find_last_of('/') + 1);
        base = base.substr(0, base.find_last_of('.'));
        if (!output.empty()) std::ofstream(folder + "/" + base + ".rtf", std::ios::binary) << output;
        return result;
    }
    std::string Outdir(size_t call) const {
        const auto& arguments = calls.at(call).arguments;
        return *(std::find(arguments.begin(), arguments.end(), "--outdir") + 1);
    }
};

} // namespace

TEST_F(ShellTest, OcrOfAnImageGivesThePathAsOneArgument) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(View()->OcrImageFile(Folder() + "/mes images", "page \"1\".png"));
    ASSERT_EQ(processes.calls.size(), 1u);
    const auto& call = processes.calls[0];
    EXPECT_EQ(call.program, PathIn("RLIB/OCRTEL/Ocr-Tellaro"));
    const std::vector<std::string> expected = {
        "-i", Folder() + "/mes images/page \"1\".png", "-b", "-l", "French", "--clipboard"};
    EXPECT_EQ(call.arguments, expected);
    EXPECT_EQ(app->MainFrame()->TimerPeriod(kTimerOcrClipboard), 100);
}

TEST_F(ShellTest, ImportThroughTheConverterLoadsTheTextAndAsksAboutLinks) {
    FakeConverter converter;
    converter.output = "{\\rtf1 Voir {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt{ici}}} {\\ul fin}}";
    platform::SetProcesses(&converter);
    OverrideDocumentConverter("/usr/bin/soffice");
    ASSERT_TRUE(Start());
    for (const char* name : {"lettre.docx", "b.odt", "c.odt"})
        WriteFile(PathIn(name), "PK");
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    EXPECT_TRUE(View()->ImportThroughWordPad(PathIn("lettre.docx"), "lettre", false, false, true));
    ASSERT_EQ(converter.calls.size(), 1u);
    EXPECT_TRUE(converter.calls[0].offline) << "the converter never reaches the network";
    // The converter reads a copy under a plain name, never the user's file or name.
    const std::string source = converter.calls[0].arguments.back();
    EXPECT_EQ(source.substr(source.find_last_of('/')), "/document.docx");
    EXPECT_NE(source, PathIn("lettre.docx"));
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_EQ(dialogs->MessageBoxes()[0].caption, QStringLiteral("Confirmation"));
    EXPECT_NE(View()->GetText().find("$$"), std::string::npos);
    EXPECT_FALSE(View()->GetCharFormatAt(static_cast<int>(View()->GetText().find("fin"))).effects &
                 platform::kCfeUnderline);
    // Without links, or with doNotAsk, nothing is asked.
    converter.output = "{\\rtf1 Sans lien}";
    EXPECT_TRUE(View()->ImportThroughWordPad(PathIn("b.odt"), "b", false, false, false));
    converter.output = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt{ici}}}}";
    EXPECT_TRUE(View()->ImportThroughWordPad(PathIn("c.odt"), "c", false, true, false));
    EXPECT_EQ(dialogs->MessageBoxes().size(), 1u);
    OverrideDocumentConverter({});
    platform::SetProcesses(&processes);
}

// The converter writes into a private folder with a profile of its own: a "<name>.rtf" of the user's, beside the
// document or in the temporary folder, is never taken for the result nor removed; a failed or overlong
// conversion is reported instead of opening whatever lies there.
TEST_F(ShellTest, ImportNextToAnExistingRtfLeavesItAndGivesTheConvertedText) {
    FakeConverter converter;
    converter.output = "{\\rtf1 Le texte converti}";
    platform::SetProcesses(&converter);
    OverrideDocumentConverter("/usr/bin/soffice");
    ASSERT_TRUE(Start());
    const std::string temp = platform::UserFilePath("Temp");
    std::filesystem::create_directories(temp);
    WriteFile(PathIn("lettre.rtf"), "{\\rtf1 Ma lettre d'avant}");
    WriteFile(PathIn("lettre.docx"), "PK");
    WriteFile(temp + "/lettre.rtf", "{\\rtf1 Un autre texte}");
    EXPECT_TRUE(View()->ImportThroughWordPad(PathIn("lettre.docx"), "lettre", false, false, false));
    EXPECT_EQ(View()->GetText(), "Le texte converti");
    EXPECT_EQ(ReadFile(PathIn("lettre.rtf")), "{\\rtf1 Ma lettre d'avant}");
    EXPECT_EQ(ReadFile(temp + "/lettre.rtf"), "{\\rtf1 Un autre texte}");
    ASSERT_EQ(converter.calls.size(), 1u);
    const auto& arguments = converter.calls[0].arguments;
    EXPECT_EQ(arguments[0].rfind("-env:UserInstallation=file:///", 0), 0u) << arguments[0];
    EXPECT_NE(converter.Outdir(0), temp);
    EXPECT_FALSE(std::filesystem::exists(converter.Outdir(0))) << "the private folder goes with the import";
    EXPECT_GT(converter.calls[0].timeoutMs, 0);

    // A failing converter, one that ran out of time, one that wrote nothing: the text stays, the user is told.
    View()->SetText("reste");
    const platform::ProcessResult failures[] = {{true, true, 1, {}}, {true, false, -1, {}}, {false, false, -1, {}}};
    for (const auto& failure : failures) {
        converter.result = failure;
        EXPECT_FALSE(View()->ImportThroughWordPad(PathIn("lettre.docx"), "lettre", false, false, false));
    }
    converter.result = {true, true, 0, {}};
    converter.output.clear();
    EXPECT_FALSE(View()->ImportThroughWordPad(PathIn("lettre.docx"), "lettre", false, false, false));
    EXPECT_EQ(View()->GetText(), "reste");
    EXPECT_EQ(dialogs->MessageBoxes().size(), 4u);
    EXPECT_EQ(ReadFile(PathIn("lettre.rtf")), "{\\rtf1 Ma lettre d'avant}");
    EXPECT_EQ(ReadFile(temp + "/lettre.rtf"), "{\\rtf1 Un autre texte}");
    OverrideDocumentConverter({});
    platform::SetProcesses(&processes);
}

TEST_F(ShellTest, WithoutAConverterTheImportSaysItCannotOpenTheFile) {
    OverrideDocumentConverter("-");
    ASSERT_TRUE(Start());
    View()->SetText("reste");
    EXPECT_FALSE(View()->ImportThroughWordPad(PathIn("a.doc"), "a", false, false, false));
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_EQ(dialogs->MessageBoxes()[0].text, QString::fromUtf8("Tellaro ne peut pas ouvrir ce fichier  (:-(("));
    EXPECT_EQ(View()->GetText(), "reste");
    EXPECT_EQ(View()->OcrWithPdfViewer(Folder(), "a.pdf"), 0);
    OverrideDocumentConverter({});
}

TEST_F(ShellTest, OfflineReaderGetsItsArgumentsAsAList) {
    ASSERT_TRUE(Start());
    g_offlineReaderPath = "/opt/kiwix/kiwix-desktop";
    g_offlineReaderArguments = "--search \"chat noir\"";
    EXPECT_EQ(OpenOfflineEncyclopediaThread(), 1);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].arguments, (std::vector<std::string>{"--search", "chat noir"}));
    g_offlineReaderPath.clear();
    g_offlineReaderArguments.clear();
}
