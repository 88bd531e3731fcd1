// CMorello2View: what a click into the text does besides moving the caret: the sound recorder stops, the spelling
// marks follow the frame's spell-check button, and the syllable tool bar's click modes show the clicked word cut
// into syllables in a label over it or cut it in the text.
#include "morello2/speech/view_reading_tools.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/cp1252.h"

#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kViewTipId = 4002;

bool IsApostropheChar(char c) {
    return c == '\'' || c == '\x92';
}

// A mark the syllable cut puts between two syllables, or a hyphen of the word.
bool IsCutMark(char c) {
    return c == '+' || c == '.' || c == '/' || c == '_' || c == '|' || c == '~' || c == '\x95' || c == '\x97' ||
           c == '-';
}

bool IsCapital(char c) {
    return platform::ToLower1252(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c);
}

// The cut read in the word's own letters: the syllable code gives it lower case, the label shows the capitals
// the text has.
std::string InWordCase(const std::string& cut, std::string_view word) {
    std::string shown = cut;
    size_t next = 0;
    for (char& c : shown) {
        if (IsCutMark(c)) continue;
        while (next < word.size() &&
               platform::ToLower1252(static_cast<unsigned char>(word[next])) != static_cast<unsigned char>(c))
            ++next;
        if (next == word.size()) return cut;
        c = word[next++];
    }
    return shown;
}

// The start of the word clicked at pos: back over the word and symbol characters. A click between two words gives
// pos itself, from which the syllable cut takes the next word.
int ClickedWordStart(const std::string& text, int pos) {
    int start = std::clamp(pos, 0, int(text.size()));
    while (start > 0 && IsWordOrSymbolCharAt(start - 1, text))
        --start;
    return start;
}

} // namespace

QLabel* CMorello2View::ViewTip() {
    if (!m_viewTip) {
        m_viewTip = new QLabel(this);
        m_viewTip->setObjectName(QStringLiteral("viewTip"));
        m_viewTip->setProperty("controlId", kViewTipId);
        m_viewTip->setFrameShape(QFrame::Box);
        m_viewTip->setAlignment(Qt::AlignCenter);
        m_viewTip->setAutoFillBackground(true);
        m_viewTip->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = m_viewTip->palette();
        palette.setColor(QPalette::Window, QColor(255, 255, 225));
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
        m_viewTip->setPalette(palette);
        QFont font = m_viewTip->font();
        font.setPixelSize(22);
        m_viewTip->setFont(font);
        m_viewTip->hide();
    }
    return m_viewTip;
}

std::string CMorello2View::CutWordSyllablesAt(int pos, int mark, int showProgress) {
    const std::string text = GetText();
    const int n = int(text.size());
    int start = std::clamp(pos, 0, n);
    while (start < n && !IsWordOrSymbolCharAt(start, text))
        ++start;
    if (start >= n) return {};
    int end = start;
    while (end < n && (IsWordOrSymbolCharAt(end, text) || IsApostropheChar(text[size_t(end)])))
        ++end;
    SetSel(start, std::min(end + 1, n));
    const std::string cut = CutSyllables(*this, mark, showProgress);
    setFocus();
    return cut;
}

void CMorello2View::ShowSyllableLabelAt(int pos, const QPoint& point) {
    if (!SyllableToolBar || !SyllableToolBar->labelMode) {
        if (m_viewTip) m_viewTip->hide();
    } else {
        const std::string text = GetText();
        const int n = int(text.size());
        int start = ClickedWordStart(text, pos);
        while (start < n && !IsWordOrSymbolCharAt(start, text))
            ++start;
        int end = start;
        while (end < n && (IsWordOrSymbolCharAt(end, text) || IsApostropheChar(text[size_t(end)])))
            ++end;
        std::string cut = CutWordSyllablesAt(start, 0, 0);
        // The cut comes from the last letter to the first: the label reads it the other way, without a dash at
        // either end.
        std::reverse(cut.begin(), cut.end());
        while (!cut.empty() && cut.front() == '-')
            cut.erase(cut.begin());
        while (!cut.empty() && cut.back() == '-')
            cut.pop_back();
        // The last run of letters of the word is the one cut ("ami" of "l'ami").
        int lettersStart = start;
        for (int i = start; i < end; ++i)
            if (!IsVowelOrConsonant(text[size_t(i)])) lettersStart = i + 1;
        cut = InWordCase(cut, std::string_view(text).substr(size_t(lettersStart), size_t(end - lettersStart)));
        // The caret goes back where the pupil clicked.
        SetSel(pos, pos);
        const QRect wordBox = RangeRegion(start, end).boundingRect();
        const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const bool onWord = end > start && wordBox.contains(point + scroll);
        QLabel* tip = ViewTip();
        if (onWord && !cut.empty()) {
            const bool capital = IsCapital(text[size_t(start)]);
            const int width = (int(cut.size()) + 3) * (capital ? 15 : 12);
            const QPoint startPoint = PosFromChar(start);
            const QPoint endPoint = PosFromChar(end);
            const int lineTop = clickCaretY;
            int left = 0;
            if (LineFromChar(start) == LineFromChar(std::max(start, end - 1))) {
                left = (startPoint.x() + endPoint.x()) / 2 - width / 2;
            } else {
                left = startPoint.x() <= 60 ? startPoint.x() - 30 : startPoint.x() + 50 - width / 2;
            }
            const QPoint topLeft = viewport()->mapTo(this, QPoint(left, lineTop - 35));
            tip->setText(platform::FromCp1252(cut));
            tip->setGeometry(topLeft.x(), topLeft.y(), width, 40);
            tip->show();
            tip->raise();
        } else {
            tip->hide();
        }
    }
}

void CMorello2View::ClickToolsAtPress(const QPoint& point, bool recorderWasPlaying) {
    // A click into the text stops the sound the recorder was playing (not the note a tag click has just started).
    if (recorderWasPlaying && RecorderWindow && g_soundPlaying) {
        RecorderWindow->OnPause();
        RecorderWindow->OnStop();
    }
    HideSelection(false);
    // The spelling marks follow the frame's spell-check button, also in a view opened before it was switched.
    if (CMainFrame* frame = g_mainFrame; frame && !spellCheckRunning) {
        if (frame->spellingCheckOn && !spellMarksShown) {
            spellMarksShown = 1;
            CheckSpelling();
        } else if (!frame->spellingCheckOn && spellMarksShown) {
            if (!RemoveSpellingMarks()) return; // closed while the marks came off
            spellMarksShown = 0;
        }
    }
    const int pos = CharFromPos(point);
    ShowSyllableLabelAt(pos, point);
    ClickReadAtPress(point);
    if (SyllableToolBar && SyllableToolBar->manualCutMode) {
        // The cut is written into the text; the caret goes back where the pupil clicked.
        CutWordSyllablesAt(ClickedWordStart(GetText(), pos), 1, 0);
        SetSel(pos, pos);
    }
}
