// CMorello2View: construction, first layout, painting, the mouse and key handling and the command table.
#include "morello2/app/morello2_view.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/word_engines.h"

#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/panes.h"
#include "morello2/documents/text_repair.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/view_reading_tools.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"

#include <QMimeData>
#include <QUrl>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

namespace {

std::function<bool(QPrinter&)> g_printDialogHook;

// Paper width of A4 in twips, less the page margins of 720 twips on each side: the line width of the A4 view.
constexpr int kA4WidthTwips = 11906;
constexpr int kPageMarginTwips = 720;

bool MarkerExists(const char* name) {
    return platform::PathExists(g_appFolder + "/" + name);
}

} // namespace

CMorello2View::CMorello2View(QWidget* parent) : platform::RichEdit(parent) {
    BindCommands();
    // The font boxes and spacing combos show what the text has where the pupil's caret is.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { ScheduleFormatSync(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] { ScheduleFormatSync(); });
    WriteLog(g_debugLogPath, "load bitmap \n");
    WriteLog(g_debugLogPath, "load bitmap2 \n");
    WriteLog(g_debugLogPath, "list box \n");
    WriteLog(g_debugLogPath, "list box2 \n");
}

CMorello2View::~CMorello2View() {
    WriteLog(g_debugLogPath, "kill morello view\n");
}

namespace {

QStringList DroppedFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

} // namespace

void CMorello2View::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    platform::RichEdit::dragEnterEvent(event);
}

void CMorello2View::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    platform::RichEdit::dragMoveEvent(event);
}

void CMorello2View::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty() || !g_mainFrame) {
        platform::RichEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended: the opening shows windows and may run converters.
    QTimer::singleShot(0, g_mainFrame, [files] {
        if (g_mainFrame) g_mainFrame->OnDropFiles(files);
    });
}

CMorello2Doc* CMorello2View::GetDocument() const {
    return dynamic_cast<CMorello2Doc*>(platform::ui::View::GetDocument());
}

CMainFrame* CMorello2View::MainFrame() const {
    return g_mainFrame;
}

void CMorello2View::OnInitialUpdate() {
    // The text of an opened file, read by the document.
    bool loaded = false;
    if (CMorello2Doc* doc = GetDocument(); doc && !doc->PendingContent().empty()) {
        if (doc->IsRtf())
            StreamInRtf(doc->PendingContent());
        else
            StreamInUnicodeText(DecodeOpenedText(doc->PendingContent(), false));
        doc->ClearPendingContent();
        // An RTF file saves back to itself; any other text beside its file, under its name + ".rtf", as File Open
        // does, so the work backup knows the text again when the same file is given a second time.
        filePath = platform::ToCp1252(doc->PathName()) + (doc->IsRtf() ? "" : ".rtf");
        documentName = DocumentNameFromFileName(platform::ToCp1252(doc->Title()));
        loaded = true;
    }
    if (CMainFrame* frame = MainFrame()) frame->setWindowTitle(QString::fromStdString(g_appTitle));
    SetAutoUrlDetect(true);
    InstallViewLinkHandler(*this);
    // The mouse is followed without a button held, for the reading of the word under it.
    viewport()->setMouseTracking(true);
    spellCheckRunning = 0;
    const int pageView = g_a4PageView;
    g_a4PageView = 0;
    SetTargetDevice(kA4WidthTwips - 2 * kPageMarginTwips);
    formatRect = GetRect();
    // The first alignment is for a new text: an opened file keeps the alignment it was saved with.
    if (!loaded) {
        OnJustify();
        LeftAlignToggle();
    }
    g_a4PageView = pageView;
    pageViewLaidOut = g_a4PageView;
    g_fontName = "Arial";
    ApplyPageView();
    SetSel(0, 0);
    SetModify(false);
    // The set-up of the text is not the pupil's edit: "Annuler" starts with nothing to undo.
    EmptyUndoBuffer();

    CMainFrame* frame = MainFrame();
    if (!frame) return;
    frame->WatchProgramFolder();
    if (!frame->WasShown()) {
        frame->MarkShown();
        if (!MarkerExists("cext12") && !MarkerExists("cext13")) frame->show();
        frame->SetTimer(kTimerDelayedStart, 2000);
        frame->SetTimer(kTimerWorkBackup, 10000);
    } else {
        frame->SetTimer(kTimerRefresh, 300);
    }
    // The new window is the active one, also where no window manager activates the frame.
    frame->ActivateView(this);
}

void CMorello2View::BindCommands() {
    using V = CMorello2View;
    const platform::ui::CommandMap<V> map = {
        platform::ui::CommandEntry<V>(viewcmd::kBold, &V::OnBold),
        platform::ui::CommandEntry<V>(viewcmd::kItalic, &V::OnItalic),
        platform::ui::CommandEntry<V>(viewcmd::kUnderline, &V::OnUnderline),
        platform::ui::CommandEntry<V>(viewcmd::kStrikeOut, &V::OnStrikeOut),
        platform::ui::CommandEntry<V>(viewcmd::kSuperscript, &V::OnSuperscript),
        platform::ui::CommandEntry<V>(viewcmd::kSubscript, &V::OnSubscript),
        platform::ui::CommandEntry<V>(viewcmd::kCapitals, &V::OnCapitals),
        platform::ui::CommandEntry<V>(viewcmd::kCapitalsOff, &V::OnCapitalsOff),
        platform::ui::CommandEntry<V>(viewcmd::kFontLarger, &V::OnFontLarger),
        platform::ui::CommandEntry<V>(viewcmd::kFontSmaller, &V::OnFontSmaller),
        platform::ui::CommandEntry<V>(viewcmd::kClearFormat, &V::OnClearFormatting),
        platform::ui::CommandEntry<V>(viewcmd::kFontName, &V::OnFontName),
        platform::ui::CommandEntry<V>(viewcmd::kFontSize, &V::OnFontSize),
        platform::ui::CommandEntry<V>(viewcmd::kTextColour, &V::OnTextColour),
        platform::ui::CommandEntry<V>(viewcmd::kTextColour2, &V::OnTextColour2),
        platform::ui::CommandEntry<V>(viewcmd::kHighlight, &V::OnHighlightColour),
        platform::ui::CommandEntry<V>(viewcmd::kAlignLeft, &V::OnAlignLeft),
        platform::ui::CommandEntry<V>(viewcmd::kAlignCentre, &V::OnAlignCentre),
        platform::ui::CommandEntry<V>(viewcmd::kAlignRight, &V::OnAlignRight),
        platform::ui::CommandEntry<V>(viewcmd::kJustify, &V::OnJustify),
        platform::ui::CommandEntry<V>(viewcmd::kIndentUp, &V::OnIndentUp),
        platform::ui::CommandEntry<V>(viewcmd::kIndentDown, &V::OnIndentDown),
        platform::ui::CommandEntry<V>(viewcmd::kBullets, &V::OnBullets),
        platform::ui::CommandEntry<V>(viewcmd::kLineSpacing, &V::OnLineSpacing),
        platform::ui::CommandEntry<V>(viewcmd::kCharSpacing, &V::OnCharSpacing),
        platform::ui::CommandEntry<V>(viewcmd::kWordSpacing, &V::OnWordSpacingCombo),
        platform::ui::CommandEntry<V>(viewcmd::kAdaptText, &V::OnAdaptText),
        platform::ui::CommandEntry<V>(viewcmd::kSave, &V::OnFileSave),
        platform::ui::CommandEntry<V>(viewcmd::kSaveAsText, &V::OnFileSaveAsText),
        platform::ui::CommandEntry<V>(viewcmd::kNewText, &V::OnNewText),
        platform::ui::CommandEntry<V>(viewcmd::kHideDocument, &V::OnHideDocument),
        platform::ui::CommandEntry<V>(viewcmd::kOpenProject, &V::OnOpenProject),
        platform::ui::CommandEntry<V>(viewcmd::kSaveProject, &V::OnSaveProject),
        platform::ui::CommandEntry<V>(viewcmd::kPrint, &V::OnPrint),
        platform::ui::CommandEntry<V>(viewcmd::kPrintDirect, &V::OnPrint),
        platform::ui::CommandEntry<V>(viewcmd::kPrintPreview, &V::OnPrintPreview),
        platform::ui::CommandEntry<V>(viewcmd::kLaunchWord, &V::OnLaunchWord),
        platform::ui::CommandEntry<V>(viewcmd::kMinimizeEditor, &V::OnMinimizeEditor),
        platform::ui::CommandEntry<V>(viewcmd::kChooseFont, &V::OnChooseFont),
        platform::ui::CommandEntry<V>(viewcmd::kEnlargeText, &V::OnEnlargeText),
        platform::ui::CommandEntry<V>(viewcmd::kReduceText, &V::OnReduceText),
        platform::ui::CommandEntry<V>(viewcmd::kCutSyllables, &V::OnCutSyllables),
        platform::ui::CommandEntry<V>(viewcmd::kCutSyllables2, &V::OnCutSyllables),
    };
    platform::ui::BindCommandMap(this, map);
    BindEditCommands();
    OnCommand(viewcmd::kSaveAsRtf, [this] { OnFileSaveAsRtf(); });
    // Commands without action.
    for (int id : viewcmd::kIgnoredCommands)
        OnCommand(id, [] {});
    // The suggestion commands: no menu issues them, a command message with their number does.
    for (int n = 0; n <= viewcmd::kLastSuggestion - viewcmd::kFirstSuggestion; ++n)
        OnCommand(viewcmd::kFirstSuggestion + n, [this, n] { OnChooseSuggestion(n); });
    OnCommand(viewcmd::kClearSuggestions, [this] { ClearSuggestions(); });
    OnCommand(viewcmd::kUserManual, [] {});

    auto effectCheck = [this](std::uint32_t mask, std::uint32_t effect) {
        return [this, mask, effect](platform::ui::CommandUI& ui) {
            const platform::CharFormat f = GetSelectionCharFormat();
            ui.Enable();
            ui.SetCheck((f.mask & mask) && (f.effects & effect) ? 1 : 0);
        };
    };
    OnUpdateCommand(viewcmd::kBold, effectCheck(platform::kCfmBold, platform::kCfeBold));
    OnUpdateCommand(viewcmd::kItalic, effectCheck(platform::kCfmItalic, platform::kCfeItalic));
    OnUpdateCommand(viewcmd::kUnderline, effectCheck(platform::kCfmUnderline, platform::kCfeUnderline));
    OnUpdateCommand(viewcmd::kStrikeOut, effectCheck(platform::kCfmStrikeOut, platform::kCfeStrikeOut));
    OnUpdateCommand(viewcmd::kSuperscript, effectCheck(platform::kCfmSubSuperscript, platform::kCfeSuperscript));
    OnUpdateCommand(viewcmd::kSubscript, effectCheck(platform::kCfmSubSuperscript, platform::kCfeSubscript));
    OnUpdateCommand(viewcmd::kCapitals, effectCheck(platform::kCfmAllCaps, platform::kCfeAllCaps));
    auto alignCheck = [this](int alignment) {
        return [this, alignment](platform::ui::CommandUI& ui) {
            const platform::ParaFormat p = GetParaFormat();
            ui.Enable();
            ui.SetCheck((p.mask & platform::kPfmAlignment) && p.alignment == alignment ? 1 : 0);
        };
    };
    OnUpdateCommand(viewcmd::kAlignLeft, alignCheck(platform::kPfaLeft));
    OnUpdateCommand(viewcmd::kAlignCentre, alignCheck(platform::kPfaCenter));
    OnUpdateCommand(viewcmd::kAlignRight, alignCheck(platform::kPfaRight));
    OnUpdateCommand(viewcmd::kJustify, alignCheck(platform::kPfaJustify));
    OnUpdateCommand(viewcmd::kPrintPreview, [](platform::ui::CommandUI& ui) { ui.Enable(!g_readingBarBusy); });
}

// ---- painting ----

void CMorello2View::paintEvent(QPaintEvent* event) {
    if (g_speakingState != 0) {
        if (!g_highlightBySelection) HideSelection(true);
    } else if (GetBackgroundColor() != g_defaultBackColour) {
        SetBackgroundColor(false, g_defaultBackColour);
    }
    platform::RichEdit::paintEvent(event);

    QPainter p(viewport());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (m_readingHighlightOn && !m_readingHighlight.isEmpty()) {
        // The reading highlight lies over the text like a marker pen: white becomes the colour, dark text
        // stays dark, and the text's own colours are not touched.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        const platform::ColorRef c = m_readingColour;
        for (const QRect& r : m_readingHighlight.translated(-scroll))
            p.fillRect(r, QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    PaintFollowMarks(p, scroll);
    if (MaskShown()) {
        // The mask: a veil of the page colour over everything but the caret's line or word. Black text under it
        // shows as RGB(200, 200, 200) on a white page; the text's own colours stay in the document.
        const QRegion clear =
            RangeRegion(maskedLine >= 0 ? LineIndex(maskedLine) : maskedWordStart,
                        maskedLine >= 0 ? LineIndex(maskedLine) + LineLength(LineIndex(maskedLine)) : maskedWordEnd)
                .translated(-scroll);
        const QRegion veil = QRegion(viewport()->rect()).subtracted(clear);
        const platform::ColorRef page = g_defaultBackColour;
        const QColor colour(platform::RedOf(page), platform::GreenOf(page), platform::BlueOf(page), 200);
        for (const QRect& r : veil)
            p.fillRect(r, colour);
    }
}

namespace {

// The margin bars lie over the whole view, margins included, and let the mouse through.
class MarginMarkerOverlay : public QWidget {
public:
    explicit MarginMarkerOverlay(CMorello2View* view) : QWidget(view), m_view(view) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect client = rect();
        const MarginBars bars =
            MarginBarsFor(g_a4PageView != 0, m_view->GetRect().left(), client.width(), client.right());
        p.fillRect(QRect(QPoint(bars.greenLeft, 0), QPoint(bars.greenRight - 1, 1000)), QColor(0, 255, 0));
        p.fillRect(QRect(QPoint(bars.redLeft, 0), QPoint(bars.redRight - 1, 1000)), QColor(255, 0, 0));
    }

private:
    CMorello2View* m_view;
};

} // namespace

void CMorello2View::ShowMarginOverlay(bool show) {
    if (!m_markerOverlay) m_markerOverlay = new MarginMarkerOverlay(this);
    m_markerOverlay->setGeometry(rect());
    m_markerOverlay->setVisible(show);
    if (show) {
        m_markerOverlay->raise();
        m_markerOverlay->update();
    }
}

void CMorello2View::resizeEvent(QResizeEvent* event) {
    platform::RichEdit::resizeEvent(event);
    if (m_markerOverlay) m_markerOverlay->setGeometry(rect());
    ApplyPageView();
}

bool CMorello2View::event(QEvent* event) {
    // With "Délimiteurs de lignes" ticked the markers are drawn again after every message but mouse moves;
    // unticked, the next paint leaves them out.
    if (event->type() != QEvent::MouseMove) {
        if (g_lineDelimitersShown)
            DrawMarginMarkers();
        else if (m_marginMarkers) {
            m_marginMarkers = false;
            ShowMarginOverlay(false);
        }
    }
    if (pageViewLaidOut != g_a4PageView && event->type() == QEvent::UpdateRequest) ApplyPageView();
    return platform::RichEdit::event(event);
}

void CMorello2View::ScheduleFormatSync() {
    if (m_formatSyncPending) return;
    m_formatSyncPending = true;
    QTimer::singleShot(0, this, [this] {
        m_formatSyncPending = false;
        // A treatment moves the selection word after word; the controls follow once it has ended.
        if (g_treatmentRunning || !IsRedrawOn() || GetActiveEditView() != this) return;
        SyncFormatControls();
    });
}

void CMorello2View::focusInEvent(QFocusEvent* event) {
    platform::RichEdit::focusInEvent(event);
    ScheduleFormatSync();
}

// ---- keys and mouse ----

void CMorello2View::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool navigation = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                            key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right ||
                            key == Qt::Key_Down;
    if (g_readingMaskOn && g_speakingState != 0 && navigation) return;
    if (HandleSuggestionChoiceKey(*this, *event)) return;
    const bool typed = !event->text().isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Delete;
    if (IsTypedCharacterKey(*event)) {
        // The character handler: echoes, spelling mark and, with the ribbon's "AUTO" box, the profile on the word.
        OnChar(event);
    } else {
        platform::RichEdit::keyPressEvent(event);
        if (key == Qt::Key_Delete && g_liveProfileApply) ApplyProfileToTypedWord(*this, false);
    }
    // A typed or erased character: the word prediction follows; the caret moved elsewhere: the list follows it.
    if (typed || navigation) UpdateEditorPrediction(*this);
    // Undo, redo and typing can change the format at an unmoved caret.
    ScheduleFormatSync();
    if (g_readingMaskOn && navigation && g_speakingState == 0) {
        if (g_readingMaskByWord)
            ApplyWordMask();
        else
            ApplyLineMask();
    }
}

void CMorello2View::mousePressEvent(QMouseEvent* event) {
    g_mouseClicked = 1;
    if (g_speakingState != 0 && event->button() == Qt::LeftButton) return;
    const bool recorderWasPlaying = g_soundPlaying != 0;
    platform::RichEdit::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        // A right click inside the selection keeps it for the menu's commands; elsewhere it moves the caret.
        const int pos = CharFromPos(event->pos());
        const platform::CharRange selection = GetSel();
        if (pos < selection.min || pos > selection.max) SetSel(pos, pos);
        rightClickPos = pos;
    } else if (event->button() == Qt::LeftButton) {
        const QRect caret = cursorRect();
        clickCaretX = caret.x();
        clickCaretY = caret.y();
        ClickToolsAtPress(event->pos(), recorderWasPlaying);
    }
}

void CMorello2View::mouseMoveEvent(QMouseEvent* event) {
    // While the mouse is over a voice-note tag, the link notification of this move sets the flag again; off the
    // tag its hint goes at once.
    g_voiceNoteHover = 0;
    platform::RichEdit::mouseMoveEvent(event);
    if (!g_voiceNoteHover)
        if (auto* hint = findChild<QLabel*>(QStringLiteral("voiceNoteHint")); hint && hint->isVisible()) {
            hint->hide();
            viewport()->update();
        }
    if (event->buttons() == Qt::NoButton) HoverReadAt(event->pos());
}

void CMorello2View::mouseReleaseEvent(QMouseEvent* event) {
    g_mouseClicked = 1;
    if (g_speakingState != 0 && event->button() == Qt::LeftButton) return;
    platform::RichEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && g_readingMaskOn && g_speakingState == 0) {
        if (g_readingMaskByWord)
            ApplyWordMask();
        else
            ApplyLineMask();
    }
    if (event->button() == Qt::LeftButton) ClickReadAtRelease();
}

// ---- printing ----

void CMorello2View::SetPrintDialogHook(std::function<bool(QPrinter&)> hook) {
    g_printDialogHook = std::move(hook);
}

void CMorello2View::PrintTo(QPrinter& printer) {
    // The page prints white; the page colour comes back afterwards. The text's own highlights are printed as
    // they are, since the page colour never touched them.
    const int wasWhite = g_pageIsWhite;
    const platform::ColorRef colour = g_defaultBackColour;
    if (!g_pageIsWhite) {
        g_pageIsWhite = 1;
        g_defaultBackColour = platform::Rgb(255, 255, 255);
    }
    Print(&printer, kPageMarginTwips);
    g_pageIsWhite = wasWhite;
    g_defaultBackColour = colour;
    viewport()->update();
}

void CMorello2View::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    bool accepted = false;
    if (g_printDialogHook) {
        accepted = g_printDialogHook(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) PrintTo(printer);
}

void CMorello2View::OnPrintPreview() {
    if (g_readingBarBusy) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    preview.exec();
}

void CMorello2View::PrintText() {
    OnPrint();
}

// ---- small commands ----

namespace {
QPointer<Enreg> g_recordingNotice;
}

void CMorello2View::ShowRecordingWindow() {
    QPointer<Enreg>& notice = g_recordingNotice;
    if (!notice) notice = new Enreg;
    notice->show();
    notice->raise();
    notice->repaint();
}

void CMorello2View::HideRecordingWindow() {
    if (g_recordingNotice) g_recordingNotice->hide();
}

void CMorello2View::ReplaceTextFromClipboard() {
    std::string text = "\r";
    text += platform::GetClipboardText1252();
    SetText(text);
}

void CMorello2View::OnLaunchWord() {
    platform::ui::MessageBox(QString::fromUtf8("L'application Microsoft Word n'a pas été trouvée!  (:-(("), QString(),
                             platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
}
