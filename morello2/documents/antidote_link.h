// The grammar corrector's link: its commands (a tutorial video while it is absent, as on this system) and the
// object through which it would read and replace the editor's text, a plain class over the active view.
#pragma once

#include "morello2/app/control_ids.h"

#include <QString>

#include <functional>

namespace platform {
class RichEdit;
}

// The tool a command opens (-1 for another command).
int GrammarToolOfCommand(int id);

// A command of the corrector: with the corrector absent, the tutorial video; else its tool is asked for.
void OnGrammarToolCommand(int id);

// Opens the first file of "videoa" in the program folder whose name is longer than 5 characters with the
// desktop's program; nothing when the folder is missing. The file's path when one was opened, else empty.
std::string PlayAntidoteTutorial();

// The editor as the corrector reaches it: positions, text ranges, replacement and selection of the view that
// view() gives (the active view in the program, which opens a new document when none is open). Positions from
// the peer are checked against the text: a range is cut to the text and an empty or reversed one reads as
// nothing, so no request can read or write outside the text.
class ServeurClient {
public:
    using ViewSource = std::function<platform::RichEdit*()>;
    using TitleSource = std::function<QString()>;
    ServeurClient(ViewSource view, TitleSource title, std::function<void()> raiseFrame = {});
    // Over the program's active view and its document.
    static ServeurClient ForActiveView();

    void ActiveApplication();
    void ActiveDocument(long window);
    long DonneDebutSelection(long document, long zone);
    long DonneFinSelection(long document, long zone);
    long DonneIdDocumentCourant();
    long DonneIdZoneDeTexte(long document, long zone);
    long DonneIdZoneDeTexteCourante(long document);
    QString DonneIntervalle(long document, long zone, long start, long end);
    long DonneLongueurZoneDeTexte(long document, long zone);
    long DonneNbZonesDeTexte(long document);
    QString DonnePolice(long document, long zone);
    QString DonneTitreDocCourant();
    void RemplaceIntervalle(long document, long zone, long start, long end, const QString& text);
    void SelectionneIntervalle(long document, long zone, long start, long end);

    // The range [start, end) cut to a text of length positions; empty (start == end) when reversed or outside.
    struct Range {
        int start;
        int end;
    };
    static Range CheckedRange(long start, long end, int length);

private:
    ViewSource m_view;
    TitleSource m_title;
    std::function<void()> m_raiseFrame;
};
