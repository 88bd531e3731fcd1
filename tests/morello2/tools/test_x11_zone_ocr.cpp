// The zone OCR end to end on a real X display: a window shows a French sentence, the pupil frames it and double
// clicks, the suite's own OCR program reads it, and the sentence lands in the OCR document while the pupil's
// clipboard comes back as it was.
#include "frame_fixture.h"

#include "morello2/app/morello2_doc.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/tools/screen_selection.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace frametest;
using shelltest::WaitFor;

namespace {

// Lower case, one blank between words, no line breaks: OCR may cut a line or keep trailing blanks.
QString Words(QString text) {
    text.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
    return text.simplified().toLower();
}

} // namespace

class ZoneOcrTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        // The real OCR program of the build, at the place the program starts it from.
        platform::SetProcesses(nullptr);
        ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkpath("RLIB"));
        ASSERT_TRUE(
            QFile::link(QStringLiteral(TELLARO_BIN_DIR "/RLIB/OCRTEL"), QString::fromStdString(PathIn("RLIB/OCRTEL"))));
        qputenv("OMP_THREAD_LIMIT", "1");
        ASSERT_TRUE(Start());
        Frame()->KillTimer(kTimerDelayedStart);
        ASSERT_NE(OcrSettingsWindow, nullptr);
        OcrSettingsWindow->SetCurSel(ocrid::kAutoLaunch, 0);
        OcrSettingsWindow->SetCheck(ocrid::kKeepEditorHidden, false);
    }
    void TearDown() override {
        sentence.reset();
        ResetFrameWaits();
        g_ocrLaunched = g_ocrPending = g_ocrZoneDragging = 0;
        FrameTest::TearDown();
    }
    std::unique_ptr<QLabel> sentence;
};

TEST_F(ZoneOcrTest, AFramedSentenceIsReadIntoTheOcrDocumentAndTheClipboardIsKept) {
    const QString text = QString::fromUtf8("Le petit chat de Léa dort près de la fenêtre.");
    sentence = std::make_unique<QLabel>(text);
    sentence->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    sentence->setStyleSheet(QStringLiteral("background: white; color: black; padding: 12px;"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    sentence->setFont(font);
    sentence->adjustSize();
    sentence->move(60, 620);
    sentence->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sentence.get()));
    // What the pupil had copied before.
    ASSERT_TRUE(platform::SetClipboardUnicodeText(QString::fromUtf8("texte copié par l'élève")));
    const QRect frame = sentence->frameGeometry().adjusted(-6, -6, 6, 6);
    dialogs->modalHandlers.push_back([&](platform::ui::Dialog& dialog) {
        g_ocrZoneRect = {frame.left(), frame.top(), frame.right(), frame.bottom()};
        dialog.update();
        QTest::mouseDClick(&dialog, Qt::LeftButton, {}, frame.center());
        return dialog.result();
    });
    Frame()->SendCommand(kIdOcrTabRow);
    ASSERT_TRUE(WaitFor([] { return g_mainFrame && !g_mainFrame->IsTimerArmed(kTimerOcrZone); }, 90000));
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->Title(), QString::fromUtf8("Fenêtre OCR"));
    EXPECT_EQ(Words(platform::FromCp1252(view->GetText())), Words(text));
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
    EXPECT_EQ(platform::GetClipboardUnicodeText(), QString::fromUtf8("texte copié par l'élève"));
}
