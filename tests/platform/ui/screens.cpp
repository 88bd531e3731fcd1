// The sample ribbon frame and tool window drawn on an X display, kept as pictures for a look by eye.
#include "control_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_service.h"
#include "sample_ribbon.h"
#include "support/bounded_wait.h"

#include <QDir>
#include <QMenu>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// The text widget is its own View: Widget() returns this same object, so the control shown in the
// child window and the view in the command route share one lifetime.
class TextView : public QTextEdit, public View {
public:
    TextView() {
        setPlainText(QString::fromUtf8("Le petit chat est monté sur le toit de la maison.\n\n"
                                       "Il regarde les oiseaux qui volent dans le ciel bleu."));
        QFont text(QStringLiteral("DejaVu Sans"), 14);
        setFont(text);
    }
    QWidget* Widget() override { return this; }
};

// Creates the folder if needed, grabs the widget as it is drawn now and returns the path. Failures
// of the folder or the write are not returned; the callers load the file again, and an image that
// could not be read has no pixels to count, so HasContent gives false.
QString Save(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral(TELLARO_SCREENSHOT_DIR));
    const QString path = QStringLiteral(TELLARO_SCREENSHOT_DIR "/") + name;
    widget->grab().save(path);
    return path;
}

// show() and popup() return before the window system has put the window up. The handle is null
// until the native window exists, so it is tested first; a timeout gives false, which the callers
// assert on.
bool Shown(QWidget* widget) {
    return tellaro_test::WaitFor([widget] { return widget->windowHandle() && widget->windowHandle()->isExposed(); });
}

// A picture of one colour is a window that drew nothing.
bool HasContent(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    int different = 0;
    // Every fourth pixel in both directions is enough: a 1280 x 600 picture gives 320 x 150 =
    // 48000 samples.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            different += image.pixel(x, y) != first;
    // The corner pixel stands for the background. More than 100 samples must differ from it, so a
    // few stray dots on an empty window do not count as a drawing.
    return different > 100;
}

} // namespace

TEST(ScreensTest, RibbonFrame) {
    InstallFakeDialogs();
    MdiFrame frame;
    frame.setWindowTitle("Tellaro");
    auto* ribbon = new Ribbon;
    uitest::BuildSampleRibbon(*ribbon);
    ribbon->AttachTo(&frame);
    auto* status = new StatusBar;
    uitest::BuildSampleStatusBar(*status);
    status->AttachTo(&frame);
    auto* tasks = new TaskPane(samplecmd::kTaskPane, QString::fromUtf8("Accès rapides"));
    uitest::BuildSampleTaskPane(*tasks);
    tasks->AttachTo(&frame);
    tasks->DockTo(&frame, Qt::LeftDockWidgetArea);
    // An empty handler over the whole range is what makes the sample buttons appear enabled: a
    // command nobody handles is shown disabled.
    frame.OnCommandRange(samplecmd::kLowest, samplecmd::kHighest, [](int) {});
    frame.OnUpdateCommand(samplecmd::kLineMarkers, [](CommandUI& ui) { ui.SetCheck(1); });
    // This command has a handler through the range above, so the update handler is what greys it,
    // giving the picture a disabled element beside the enabled ones.
    frame.OnUpdateCommand(samplecmd::kCorrect, [](CommandUI& ui) { ui.Enable(false); });
    frame.SetDocumentTemplate(
        {[] { return std::make_unique<Document>(); }, [](Document&) -> View* { return new TextView; }, {}});
    // Two documents give the picture two tabs; the second one is created last and gets the title
    // of a file.
    frame.NewDocument();
    frame.NewDocument()->SetTitle("lecture.rtf");
    status->SetProgress(samplecmd::kProgress, 40);
    frame.resize(1280, 600);
    frame.show();
    ASSERT_TRUE(Shown(&frame));
    // The states are brought up to date before the events run, so that the repaint which follows
    // already shows the checked and the disabled element.
    frame.UpdateCommandUI();
    tellaro_test::RunEventsFor(300);
    const QString path = Save(&frame, "ribbon_edition.png");
    EXPECT_TRUE(HasContent(QImage(path)));
    ribbon->SetActiveCategory(1);
    tellaro_test::RunEventsFor(200);
    EXPECT_TRUE(HasContent(QImage(Save(ribbon, "ribbon_tranchet.png"))));

    // The application menu, open.
    MemoryProfileStore store;
    // The recent files go to a store in memory, so the two sample paths reach the menu without
    // being written to a profile on disk.
    frame.RecentFiles().SetStore(&store);
    frame.RecentFiles().Add("/home/eleve/Mon cartable/dictee.rtf");
    frame.RecentFiles().Add("/home/eleve/Mon cartable/lecture.rtf");
    QMenu* menu = ribbon->Menu()->Menu();
    // popup() returns at once, where exec() would block until the menu closes and leave no chance
    // to take the picture. The point (0, height) is the button's lower left corner.
    menu->popup(ribbon->ApplicationButton()->mapToGlobal(QPoint(0, ribbon->ApplicationButton()->height())));
    ASSERT_TRUE(Shown(menu));
    tellaro_test::RunEventsFor(200);
    EXPECT_TRUE(HasContent(QImage(Save(menu, "application_menu.png"))));
    // Closed before the next popup opens, so that the two are not on screen together.
    menu->close();

    // The page colour button of the tab row, with its three colour groups.
    ColourButton* pageColour = ribbon->FindElement(samplecmd::kPageColour)->ColourPicker();
    QMenu* colours = pageColour->Popup();
    colours->popup(pageColour->mapToGlobal(QPoint(0, pageColour->height())));
    ASSERT_TRUE(Shown(colours));
    tellaro_test::RunEventsFor(200);
    EXPECT_TRUE(HasContent(QImage(Save(colours, "page_colour_popup.png"))));
    colours->close();
}

TEST(ScreensTest, SampleToolWindowAndColourPopup) {
    InstallFakeDialogs();
    Dialog window(sampleid::kDialog);
    ASSERT_TRUE(window.Create());
    window.ShowWindow();
    ASSERT_TRUE(Shown(&window));
    tellaro_test::RunEventsFor(200);
    EXPECT_TRUE(HasContent(QImage(Save(&window, "tool_window_103.png"))));

    ColourButton* button = window.ColourButtonAt(sampleid::kFirstColour);
    QMenu* popup = button->Popup();
    popup->popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(Shown(popup));
    tellaro_test::RunEventsFor(200);
    EXPECT_TRUE(HasContent(QImage(Save(popup, "colour_popup.png"))));
    popup->close();
}

TEST(ScreensTest, ToolWindowStaysOnTopWithoutTakingTheFocus) {
    InstallFakeDialogs();
    QWidget editor;
    editor.resize(300, 200);
    editor.show();
    editor.activateWindow();
    // The editor must really hold the focus before the tool window appears; otherwise the check at
    // the end would say nothing about who took it.
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return editor.isActiveWindow(); }));
    Dialog bar(sampleid::kDialog);
    bar.Create();
    bar.SetStayOnTop(true);
    // Both flags are set before the first show, so the window is never shown without them and has
    // no moment in which it could activate itself.
    bar.SetNoActivate(true);
    bar.ShowWindow();
    ASSERT_TRUE(Shown(&bar));
    // A change of focus arrives as an event, so time is left for one to come before the checks.
    tellaro_test::RunEventsFor(300);
    EXPECT_TRUE(bar.IsStayOnTop());
    EXPECT_TRUE(editor.isActiveWindow()) << "the editor keeps the focus";
    EXPECT_FALSE(bar.isActiveWindow());
    bar.HideWindow();
}
