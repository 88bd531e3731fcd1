// The grammar corrector's commands and the editor object it would be handed.
#include "morello2/documents/antidote_link.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/main_frame.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <QDir>

#include <algorithm>

// Maps menu commands to tool numbers, acts on them, and answers a corrector's questions about the
// text being edited. A command goes through the mapping first; g_antidoteFound then decides
// between the video and a stored tool number with a timer. ServeurClient is independent of that
// path: it keeps three callbacks and no view pointer, so a request that needs the editor fetches
// the view again. Requests that carry positions pass through CheckedRange with the text length of
// that moment before the editor is touched.
int GrammarToolOfCommand(int id) {
    if (id == kIdGrammarCorrector) return 10;
    if (id == kIdGrammarDefinitions) return 0;
    if (id == kIdGrammarDefaultGuide) return 30;
    // Tools give 0 to 9 and guides 20 to 29, which leaves 10 and 30 free for the two single
    // commands: the fourth guide, first id + 3, gives 23.
    if (id >= kIdFirstGrammarTool && id < kIdFirstGrammarTool + 10) return id - kIdFirstGrammarTool;
    if (id >= kIdFirstGrammarGuide && id < kIdFirstGrammarGuide + 10) return id - kIdFirstGrammarGuide + 20;
    return -1;
}

std::string PlayAntidoteTutorial() {
    TraceLine("Antidote non trouv\xE9 \n");
    const std::string folder = g_appFolder + "/videoa";
    if (!IsDirectory(folder)) return {};
    const QDir dir(platform::FromCp1252(folder));
    // In name order, so the same video plays every time.
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.size() <= 5) continue;
        // The name goes back to code page 1252 because the folder string it is joined to is in
        // that encoding.
        const std::string path = folder + "/" + platform::ToCp1252(name);
        OpenWithDesktop(path);
        return path;
    }
    return {};
}

void OnGrammarToolCommand(int id) {
    const int tool = GrammarToolOfCommand(id);
    // Only negatives are refused, since 0 is a valid tool: kIdGrammarDefinitions gives it.
    if (tool < 0) return;
    if (!g_antidoteFound) {
        if (id == kIdGrammarCorrector) TraceLine("FANDITODE Menu =  0\n");
        if (id >= kIdFirstGrammarTool && id < kIdFirstGrammarTool + 10)
            TraceLine("Definition : Antidote ne semble pas pr\xE9sent\n");
        PlayAntidoteTutorial();
        return;
    }
    // The corrector is never found on this system; were it found, its tool would be waited for by timer 685.
    if (id == kIdGrammarCorrector) TraceLine("Antidote Menu\n");
    // Stored before the timer starts, so the number is in place at the first tick.
    g_antidoteTool = tool;
    if (g_mainFrame) g_mainFrame->SetTimer(kTimerWaitGrammarTool, 100);
}

// The view source must be callable, as the methods call m_view without testing it; the title
// source and the raise callback may be empty.
ServeurClient::ServeurClient(ViewSource view, TitleSource title, std::function<void()> raiseFrame)
    : m_view(std::move(view)), m_title(std::move(title)), m_raiseFrame(std::move(raiseFrame)) {}

ServeurClient ServeurClient::ForActiveView() {
    return ServeurClient([]() -> platform::RichEdit* { return GetActiveEditView(); },
                         []() -> QString {
                             CMorello2View* view = GetActiveEditView();
                             CMorello2Doc* doc = view ? view->GetDocument() : nullptr;
                             return doc ? doc->Title() : QString();
                         },
                         [] {
                             if (g_mainFrame) {
                                 g_mainFrame->raise();
                                 g_mainFrame->activateWindow();
                             }
                         });
}

// Clamping is done on long, before the narrowing to int, so a huge position cannot wrap. With a
// length of 10, (4, -1) gives [4, 10), (-3, 25) gives [0, 10) and (8, 3) gives the empty range at
// 8.
ServeurClient::Range ServeurClient::CheckedRange(long start, long end, int length) {
    // -1 as the end means the end of the text, as the editor's own ranges do.
    if (end < 0) end = length;
    const long s = std::clamp<long>(start, 0, length);
    const long e = std::clamp<long>(end, 0, length);
    if (e <= s) return {static_cast<int>(s), static_cast<int>(s)};
    return {static_cast<int>(s), static_cast<int>(e)};
}

void ServeurClient::ActiveApplication() {
    if (m_raiseFrame) m_raiseFrame();
}

void ServeurClient::ActiveDocument(long window) {
    // The current id is 0 when there is no view, so without the test for 0 a window of 0 would
    // match it.
    if (window == DonneIdDocumentCourant() && window != 0 && m_raiseFrame) m_raiseFrame();
}

long ServeurClient::DonneDebutSelection(long, long) {
    platform::RichEdit* view = m_view();
    return view ? view->GetSel().min : 0;
}

long ServeurClient::DonneFinSelection(long, long) {
    platform::RichEdit* view = m_view();
    return view ? view->GetSel().max : 0;
}

long ServeurClient::DonneIdDocumentCourant() {
    // One document and one text zone are offered at a time: the active ones, numbered 1.
    return m_view() ? 1 : 0;
}

long ServeurClient::DonneIdZoneDeTexte(long, long) {
    return m_view() ? 1 : 0;
}

long ServeurClient::DonneIdZoneDeTexteCourante(long) {
    return m_view() ? 1 : 0;
}

QString ServeurClient::DonneIntervalle(long, long, long start, long end) {
    platform::RichEdit* view = m_view();
    if (!view) return {};
    const Range range = CheckedRange(start, end, view->GetTextLength());
    if (range.end <= range.start) return {};
    return platform::FromCp1252(view->GetTextRange(range.start, range.end));
}

long ServeurClient::DonneLongueurZoneDeTexte(long, long) {
    platform::RichEdit* view = m_view();
    // -1 tells a missing view from an empty text, whose length is 0.
    return view ? view->GetTextLength() : -1;
}

long ServeurClient::DonneNbZonesDeTexte(long) {
    return 1;
}

QString ServeurClient::DonnePolice(long, long) {
    return QStringLiteral("Arial");
}

QString ServeurClient::DonneTitreDocCourant() {
    return m_view() && m_title ? m_title() : QString();
}

void ServeurClient::RemplaceIntervalle(long, long, long start, long end, const QString& text) {
    platform::RichEdit* view = m_view();
    if (!view) return;
    const Range range = CheckedRange(start, end, view->GetTextLength());
    // ReplaceSel works on the selection, so the range is selected first. An empty range leaves a
    // caret there, and the text is inserted: (8, 3) in 10 characters inserts at 8. Positions after
    // the range shift with the new length, by 2 when 3 characters become 5.
    view->SetSel(range.start, range.end);
    view->ReplaceSel(platform::ToCp1252(text), false);
}

void ServeurClient::SelectionneIntervalle(long, long, long start, long end) {
    platform::RichEdit* view = m_view();
    if (!view) return;
    const Range range = CheckedRange(start, end, view->GetTextLength());
    view->SetSel(range.start, range.end);
}
