// CMorello2View: the view commands of the reading tools: the zoom steps, the Font command, hiding the editor, the
// syllable treatment of the view, zooming the application in front and the two font dialogs of the suggestion
// window.
#include "morello2/speech/view_reading_tools.h"

#include "morello2/adaptation/syllables.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/send_key.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/prediction/prediction_settings.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/mdi.h"
#include "platform/ui/status_bar.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QWheelEvent>

#include <algorithm>

int g_textZoomIndex = kZoomStartStep;
FontCommandFormat g_fontCommandFormat;
SuggestionListFont g_suggestionListLogFont;
int g_mouseClicked = 0;

void ResetReadingToolsState() {
    g_textZoomIndex = kZoomStartStep;
    g_fontCommandFormat = FontCommandFormat();
    g_suggestionListLogFont = SuggestionListFont();
    g_mouseClicked = 0;
}

ZoomMargins MarginsOfZoomStep(int step) {
    const ZoomStep zoom = kZoomSteps[size_t(std::clamp(step, 0, kZoomLastStep))];
    return {50 * zoom.denominator / zoom.numerator, 35 * zoom.denominator / zoom.numerator};
}

namespace {

// The wait cursor while a chosen font is applied.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A font as the dialogs open with it: face and size, neither italic, nor underlined, nor struck out.
QFont DialogFont(const std::string& face1252, int points) {
    QFont font(platform::FromCp1252(face1252));
    font.setPointSize(std::max(1, points));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// The size of a chosen font in whole points.
int ChosenPoints(const QFont& font) {
    if (font.pointSize() > 0) return font.pointSize();
    if (font.pointSizeF() > 0) return static_cast<int>(font.pointSizeF());
    return 12;
}

std::string ChosenFace(const QFont& font) {
    return platform::ToCp1252(font.family()).substr(0, kFaceNameMax);
}

platform::ColorRef ToColorRef(const QColor& colour) {
    return colour.isValid() ? platform::Rgb(colour.red(), colour.green(), colour.blue()) : platform::Rgb(0, 0, 0);
}

} // namespace

// ---- hiding the editor ----

void CMorello2View::OnMinimizeEditor() {
    if (QMdiSubWindow* frame = platform::ui::View::Frame()) frame->showMinimized();
}

// ---- the Font command ----

void CMorello2View::OnChooseFont() {
    int start = 0, end = 0;
    GetSel(start, end);
    const int caretTarget = std::max(start, end);
    platform::ui::FontDialogRequest request;
    request.initial.font = DialogFont(g_fontCommandFormat.faceName, g_fontCommandFormat.height / 20);
    request.initial.colour = QColor(0, 0, 0);
    request.withColour = true;
    const std::optional<platform::ui::FontChoice> chosen = platform::ui::Dialogs().ShowFontDialog(request);
    if (!chosen) return;
    WaitCursor wait;
    platform::CharFormat format;
    format.mask = platform::kCfmFace | platform::kCfmSize | platform::kCfmBold | platform::kCfmItalic |
                  platform::kCfmUnderline | platform::kCfmStrikeOut | platform::kCfmColor;
    format.faceName = ChosenFace(chosen->font);
    format.height = ChosenPoints(chosen->font) * 20;
    if (chosen->font.bold()) format.effects |= platform::kCfeBold;
    if (chosen->font.italic()) format.effects |= platform::kCfeItalic;
    if (chosen->font.underline()) format.effects |= platform::kCfeUnderline;
    if (chosen->font.strikeOut()) format.effects |= platform::kCfeStrikeOut;
    format.textColor = ToColorRef(chosen->colour);
    // The next use of the command opens with this choice.
    g_fontCommandFormat.faceName = format.faceName;
    g_fontCommandFormat.height = format.height;
    SetSel(start, end);
    SetSelectionCharFormat(format);
    setFocus();
    // Without a selection the format waits at the caret for the next letter typed; moving the caret would lose it.
    if (start != end) SetSel(caretTarget, caretTarget);
}

// ---- zoom steps ----

void CMorello2View::ApplyZoomStep() {
    const ZoomStep zoom = kZoomSteps[size_t(std::clamp(g_textZoomIndex, 0, kZoomLastStep))];
    SetZoom(zoom.numerator, zoom.denominator);
    const ZoomMargins margins = MarginsOfZoomStep(g_textZoomIndex);
    QRect layout = GetRect();
    layout.setLeft(margins.side);
    layout.setTop(margins.top);
    layout.setRight(rect().right() - margins.side);
    SetRect(layout);
    // A resize of the window lays the text out again with the margins of the step.
    m_zoomStepApplied = true;
    viewport()->update();
    // The status bar's zoom shows the step's factor.
    if (CMainFrame* frame = g_mainFrame; frame && GetActiveEditView() == this)
        if (platform::ui::StatusBar* bar = FrameStatusBar(*frame)) {
            const int percent = 100 * zoom.numerator / zoom.denominator;
            bar->SetPaneText(kIdZoomPane, QStringLiteral("%1%").arg(percent));
            bar->SetSliderPos(kIdZoomSlider, percent);
        }
}

void CMorello2View::OnEnlargeText() {
    g_textZoomIndex = std::min(g_textZoomIndex + 1, kZoomLastStep);
    ApplyZoomStep();
}

void CMorello2View::OnReduceText() {
    g_textZoomIndex = std::max(g_textZoomIndex - 1, 0);
    ApplyZoomStep();
}

void CMorello2View::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        platform::RichEdit::wheelEvent(event);
        return;
    }
    // Ctrl + wheel: one zoom step per notch (a touchpad's small steps add up to notches), the text's own font
    // sizes untouched.
    static int pending = 0;
    pending += event->angleDelta().y();
    const int notches = pending / 120;
    pending -= notches * 120;
    for (int i = 0; i < std::abs(notches); ++i) {
        if (notches > 0)
            OnEnlargeText();
        else
            OnReduceText();
    }
    event->accept();
}

// ---- syllable treatment ----

void CMorello2View::OnCutSyllables() {
    CutSyllables(*this, 1, 1);
}

// ---- zooming the application in front ----

void CMorello2View::ZoomForegroundWindow(bool enlarge) {
    platform::input::InputService& input = platform::input::Input();
    const platform::input::WindowId front = input.ForegroundWindow();
    // The editor's own control is never zoomed this way (its own zoom steps do that).
    if (front != 0 && front == static_cast<platform::input::WindowId>(internalWinId())) return;
    // Morello2 itself in front: its editor takes one zoom step, without keystrokes sent to itself.
    if (QWidget* own = window();
        front != 0 && own && front == static_cast<platform::input::WindowId>(own->internalWinId())) {
        if (enlarge)
            OnEnlargeText();
        else
            OnReduceText();
        return;
    }
    // A Ctrl + wheel of two notches, where the pointer is...
    namespace vk = platform::input::vk;
    SendKey(vk::kControl, 1);
    const int wheel = enlarge ? platform::input::kWheelUp : platform::input::kWheelDown;
    for (int notch = 0; notch < 2; ++notch) {
        input.SendMouseButton(wheel, true);
        input.SendMouseButton(wheel, false);
    }
    SendKey(vk::kControl, 0);
    // ...and Ctrl + keypad plus or minus to the focused application: one or the other reaches most programs.
    const int key = enlarge ? vk::kAdd : vk::kSubtract;
    SendKey(vk::kControl, 1);
    SendKey(key, 1);
    SendKey(key, 0);
    SendKey(vk::kControl, 0);
}

// ---- the suggestion window's fonts ----

void CMorello2View::ChooseDictionaryEditFont() {
    platform::ui::FontDialogRequest request;
    request.initial.font = DialogFont(g_suggestionListFontName, g_suggestionListFontSize);
    const platform::ColorRef colour = g_suggestionListFontColour;
    request.initial.colour = QColor(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
    request.withColour = true;
    const std::optional<platform::ui::FontChoice> chosen = platform::ui::Dialogs().ShowFontDialog(request);
    if (!chosen) return;
    WaitCursor wait;
    g_suggestionListFontName = platform::ToCp1252(chosen->font.family());
    g_suggestionListFontSize = ChosenPoints(chosen->font);
    g_suggestionListFontColour = ToColorRef(chosen->colour);
}

void CMorello2View::ChooseDictionaryListFont() {
    // The face and size start from the suggestion window's font; the weight keeps the last choice.
    g_suggestionListLogFont.faceName = g_defaultCharFormat.faceName;
    g_suggestionListLogFont.points = g_defaultCharFormat.height / 20;
    platform::ui::FontDialogRequest request;
    request.initial.font = DialogFont(g_suggestionListLogFont.faceName, g_suggestionListLogFont.points);
    if (g_suggestionListLogFont.weight > 0) request.initial.font.setWeight(g_suggestionListLogFont.weight);
    const std::optional<platform::ui::FontChoice> chosen = platform::ui::Dialogs().ShowFontDialog(request);
    if (chosen) {
        g_suggestionListLogFont.faceName = ChosenFace(chosen->font);
        g_suggestionListLogFont.points = ChosenPoints(chosen->font);
        g_suggestionListLogFont.weight = chosen->font.weight();
        if (QListWidget* list = PredictionListBox()) {
            QFont font = DialogFont(g_suggestionListLogFont.faceName, g_suggestionListLogFont.points);
            font.setWeight(g_suggestionListLogFont.weight);
            list->setFont(font);
            list->update();
        }
        WaitCursor wait;
        g_defaultCharFormat.faceName = g_suggestionListLogFont.faceName;
        g_defaultCharFormat.height = g_suggestionListLogFont.points * 20;
    }
    // Chosen or not, the suggestion window is built again with the list font.
    RecreateSuggestionWindow(g_defaultCharFormat.faceName, g_defaultCharFormat.height / 20);
}
