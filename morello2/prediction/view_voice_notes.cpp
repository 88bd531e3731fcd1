// Voice-note tags in the editor (inserted, shown as one clickable symbol, repaired), the links kept from imported
// texts, and the clicks on links: a tag plays its note, any other link is opened in the browser after a question.
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/voice_notes.h"
#include "morello2/speech/speech_windows.h"
#include "platform/richedit/rich_document.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

// Writes, restyles and repairs voice-note tags in the editor text, and decides what a click on a
// link does. A tag is ordinary text: after insertion a formatting pass makes it a link and hides
// all but its E, and a later click reads the file name back from the link's text. The installed
// handler brings the view's link notifications here. This global is 1 from a mouse move over a tag
// until the hint's timer runs out.
int g_voiceNoteHover = 0;

namespace {

constexpr int kHintId = 4004;
constexpr int kHintShownMs = 1500;
// The label is made on first use and then found by its object name, so a view has one hint and
// owns it. The timer's lambda is tied to the label and cannot run after it is gone.
QLabel* Hint(CMorello2View& view) {
    auto* hint = view.findChild<QLabel*>(QStringLiteral("voiceNoteHint"));
    if (!hint) {
        hint = new QLabel(QString::fromUtf8("Cliquez pour écouter la note vocale"), &view);
        hint->setObjectName(QStringLiteral("voiceNoteHint"));
        hint->setProperty("controlId", kHintId);
        hint->setFrameShape(QFrame::Box);
        hint->setAlignment(Qt::AlignCenter);
        hint->setAutoFillBackground(true);
        hint->resize(220, 20);
        auto* timer = new QTimer(hint);
        timer->setObjectName(QStringLiteral("voiceNoteHintTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, hint, [hint] {
            g_voiceNoteHover = 0;
            hint->hide();
        });
    }
    return hint;
}

bool IsVoiceNoteLink(const platform::LinkNotification& link) {
    return link.text.find("E<") != std::string::npos;
}

bool OpenLink(const std::string& target) {
    if (!IsOpenableLinkTarget(target)) return false;
    if (target.rfind("mailto:", 0) == 0) return platform::Processes().StartDetached("xdg-open", {target}) != 0;
    return platform::OpenWebAddress(target);
}

bool OnLinkNotify(CMorello2View& view, const platform::LinkNotification& link) {
    using Kind = platform::LinkNotification::Kind;
    if (link.kind == Kind::MouseMove) {
        if (!IsVoiceNoteLink(link)) return false;
        g_voiceNoteHover = 1;
        QLabel* hint = Hint(view);
        hint->move(view.viewport()->mapTo(&view, link.point) + QPoint(20, 20));
        if (!hint->isVisible()) hint->show();
        hint->raise();
        // Starting the single-shot timer again restarts it, so the hint goes 1500 ms after the
        // last move over a tag, not after the first.
        if (auto* timer = hint->findChild<QTimer*>(QStringLiteral("voiceNoteHintTimer"))) timer->start(kHintShownMs);
        return false;
    }
    if (link.kind != Kind::LeftButtonDown) return false;
    if (IsVoiceNoteLink(link)) {
        // A link text that names no acceptable file plays nothing, but the click still counts as
        // handled.
        if (const std::optional<std::string> file = VoiceNoteFileOfTag(link.text))
            PlayWaveInRecorder(VoiceNoteFolder() + "/" + *file);
        return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The link's own target wins. Only when it is empty is the link's text parsed for one.
    const std::string target = !link.target.empty() ? link.target : LinkTargetOfText(link.text);
    QApplication::restoreOverrideCursor();
    const QString question = QString::fromUtf8("Voulez vous ouvrir ce lien ?\n\n\n") + platform::FromCp1252(target);
    const platform::ui::Answer answer =
        platform::ui::MessageBox(question, QStringLiteral("Confirmation"), platform::ui::MessageButtons::YesNo,
                                 platform::ui::MessageIcon::Warning);
    if (answer == platform::ui::Answer::Yes) OpenLink(target);
    return true;
}

} // namespace

void InstallViewLinkHandler(CMorello2View& view) {
    view.SetLinkHandler([&view](const platform::LinkNotification& link) { return OnLinkNotify(view, link); });
}

void FormatVoiceNoteTags(CMorello2View& view, bool onlyNear, int position) {
    const platform::CharRange selection = view.GetSel();
    const int firstLine = view.GetFirstVisibleLine();
    view.SetRedraw(false);
    int from = 0;
    int to = -1;
    if (onlyNear) {
        // Near mode searches a small window and stops at the first tag. Position 20 searches 17 to
        // 30; position 1 gives c = 3 and searches 0 to 13.
        const int c = std::max(position, 3);
        view.SetSel(c, c);
        from = std::max(0, position - 3);
        to = c + 10;
    }
    platform::CharRange found;
    while (view.FindText("E<", from, to, platform::kFindDown, &found) >= 0) {
        const int f = found.min;
        platform::CharFormat face;
        face.mask = platform::kCfmFace;
        face.faceName = "MS Outlook";
        // Only the E gets the symbol font, so the text keeps a plain E that later searches still
        // find.
        view.SetCharFormatRange(f, f + 1, face);
        const int end = std::min(f + kVoiceNoteTagLength, view.GetTextLength());
        // The format below is read from the selection, so the tag must be selected first. The end
        // is clamped for a tag cut short by the end of the text.
        view.SetSel(f, end);
        const platform::CharFormat current = view.GetSelectionCharFormat();
        const bool linked = (current.mask & platform::kCfmLink) && (current.effects & platform::kCfeLink);
        if (!linked) {
            platform::CharFormat link;
            link.mask = platform::kCfmLink | platform::kCfmLinkProtected;
            link.effects = platform::kCfeLink | platform::kCfeLinkProtected;
            // The link covers the tag so that a click can hand over the file name, while hiding
            // starts one character later. A tag at 40 is linked over 40 to 51 and hidden over 41
            // to 51.
            view.SetCharFormatRange(f, end, link);
            platform::CharFormat hidden;
            hidden.mask = platform::kCfmHidden;
            hidden.effects = platform::kCfeHidden;
            view.SetCharFormatRange(f + 1, end, hidden);
        }
        if (onlyNear) break;
        from = f + kVoiceNoteTagLength;
    }
    view.SetSel(selection.min, selection.max);
    // Selecting can scroll the view, so this comes after the selection is back. LineScroll takes a
    // difference, not a line number.
    if (view.GetFirstVisibleLine() != firstLine) view.LineScroll(firstLine - view.GetFirstVisibleLine());
    view.SetRedraw(true);
    view.viewport()->update();
}

void RepairVoiceNoteTags(CMorello2View& view, int mode) {
    const std::string damaged = mode == 1 ? "y <" : "y  <";
    const platform::CharRange selection = view.GetSel();
    view.SetRedraw(false);
    platform::CharRange found;
    for (int from = 0; view.FindText(damaged, from, -1, platform::kFindDown, &found) >= 0;) {
        view.Document().ReplaceRange(found.min, found.max, "E<", false, true);
        // The search resumes inside the mended tag: in mode 1 a match at 10 to 13 becomes E< at 10
        // to 12, and the search goes on from 15.
        from = found.min + 5;
    }
    view.SetSel(selection.min, selection.max);
    view.SetRedraw(true);
    view.viewport()->update();
}

void InsertVoiceNoteTag(CMorello2View& view, int number) {
    const platform::CharRange selection = view.GetSel();
    view.ReplaceSel(VoiceNoteTag(number), false);
    // The pass finds tags by their text, so it must follow the insertion. With an empty selection
    // at 50, the 15-character tag of note 7 takes 50 to 65 and the caret returns to 50, in front
    // of it.
    FormatVoiceNoteTags(view, false, 0);
    view.setFocus();
    view.SetSel(selection.max, selection.max);
    view.viewport()->update();
    if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
}

void ApplyLinkFormatting(CMorello2View& view, bool quiet) {
    // The pupil sees the text change in place: there is no picture to show while it runs.
    (void)quiet;
    // Read once: most texts hold neither a link field nor a "$$" mark, and are left as they are at the cost of
    // that one read (an opened book is not walked again, nor its view moved).
    constexpr std::string_view kField = "HYPERLINK \"";
    std::string text = view.GetText();
    const auto npos = std::string::npos;
    const bool hasField = text.find(kField) != npos;
    if (!hasField && text.find("$$") == npos) return;
    const platform::CharRange selection = view.GetSel();
    const int firstLine = view.GetFirstVisibleLine();
    view.SetRedraw(false);
    platform::RichDocument& document = view.Document();
    const int down = platform::kFindDown;

    // Word-processor link fields become one blank each.
    for (int from = 0; hasField;) {
        const int field = document.Find(kField, from, -1, down | platform::kFindMatchCase);
        if (field < 0) break;
        // The search starts after the 11 characters of the field mark, past the opening quote.
        // With the field at 0 and an 11-character address, the closing quote is at 22 and
        // positions 0 to 23 become one blank.
        const int quote = document.Find("\"", field + static_cast<int>(kField.size()), -1, down);
        if (quote >= 0) document.ReplaceRange(field, quote + 1, " ", false, true);
        // This steps past the new blank, or past a field without a closing quote, which would
        // otherwise be found again for ever.
        from = field + 1;
    }

    // "$$", the text, "<", the target, ">": the marks and the target hide, the text shows as a link. The
    // replacements keep the length, so the positions read once stay right.
    if (hasField) text = view.GetText();
    for (std::size_t b = text.find("$$"); b != npos;) {
        const std::size_t c = text.find('<', b);
        const std::size_t d = text.find("$$", b + 2);
        const std::size_t f = c == npos ? npos : text.find('>', c);
        // Another $$ before the > means that the mark at b opens nothing, so it is blanked in the
        // document and in the copy. In "$$a $$b<c>", b = 0, c = 7, d = 4 and f = 9: the first mark
        // goes, and the next round links 4 to 10 with only the letter b showing.
        if (d != npos && (f == npos || d < f)) {
            document.ReplaceRange(static_cast<int>(b), static_cast<int>(b) + 2, "  ", false, true);
            text.replace(b, 2, "  ");
        }
        // With no < ahead, or no > after it, no later mark can be completed either.
        if (c == npos || f == npos) break;
        if (d == npos || d > f) {
            const int from = static_cast<int>(b), to = static_cast<int>(f) + 1;
            platform::CharFormat hidden;
            hidden.mask = platform::kCfmHidden;
            hidden.effects = platform::kCfeHidden;
            view.SetCharFormatRange(from, from + 2, hidden);
            view.SetSel(from, to);
            const platform::CharFormat current = view.GetSelectionCharFormat();
            if (!((current.mask & platform::kCfmLink) && (current.effects & platform::kCfeLink))) {
                platform::CharFormat link;
                link.mask = platform::kCfmLink;
                link.effects = platform::kCfeLink;
                view.SetCharFormatRange(from, to, link);
                view.SetCharFormatRange(static_cast<int>(c), to, hidden);
            }
            b = text.find("$$", f);
        } else {
            b = text.find("$$", b + 2);
        }
    }
    view.SetSel(selection.min, selection.max);
    if (view.GetFirstVisibleLine() != firstLine) view.LineScroll(firstLine - view.GetFirstVisibleLine());
    view.SetRedraw(true);
    view.viewport()->update();
}

bool CMorello2View::SpeakToWaveFile(const std::string& path, const std::string& text) {
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    // A missing engine or an empty path gives false before anything is written. The format below
    // takes 16000 x 2 channels x 2 bytes, or 64000 bytes a second.
    if (!voice || path.empty()) return false;
    platform::audio::WaveFormat format;
    format.samplesPerSecond = 16000;
    format.channels = 2;
    format.bitsPerSample = 16;
    return voice->SpeakToWaveFile(platform::PathFrom1252(path), text, format);
}
