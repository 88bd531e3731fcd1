// The frame every text treatment runs in, and the style appliers that give a range colours and a type style.
#pragma once

#include "morello2/adaptation/treatment_state.h"
#include "platform/richedit/rich_edit.h"

#include <QElapsedTimer>
#include <QPointer>

#include <string>

// Status texts of the treatments.
inline constexpr const char* kStatusConsonantsVowels = "Traitement des consonnes et voyelles en cours ...";
inline constexpr const char* kStatusComplexSounds = "Traitement des sons complexes en cours ...";
inline constexpr const char* kStatusLines = "Alternance des lignes en couleur en cours ...";
inline constexpr const char* kStatusWordSpacing = "Traitement de l'espacement des mots en cours ...";
inline constexpr const char* kStatusSyllables = "Traitement du texte par impr\xE9gnation syllabique en cours ...";

// One run of a treatment over an editor. The constructor takes the guard (Started() is false when another
// treatment runs, and then nothing else happens), remembers the first visible line and the selection and
// switches redraw off: every change until the end is laid out once and is one undo step. The character formats
// given meanwhile form a format batch of the document (RichDocument::BeginFormatBatch): they are written
// together at the end, and the document's own reads see them before. While it runs the
// editor refuses the user's edits (typing, pasting, dropping), so that the positions the treatment walks never
// shift under it; scrolling and the STOP command stay available. The destructor restores the view; it clears
// the guard only when it took it.
class TreatmentFrame {
public:
    struct Options {
        const char* statusText = nullptr;
        bool showProgress = true;
        bool takeGuard = true;   // false: the caller holds the guard (it is still cleared at the end)
        bool restoreView = true; // restore the first visible line and the selection
        bool wholeTextOnly = false;
    };
    TreatmentFrame(platform::RichEdit& edit, const Options& options);
    ~TreatmentFrame();
    TreatmentFrame(const TreatmentFrame&) = delete;
    TreatmentFrame& operator=(const TreatmentFrame&) = delete;

    bool Started() const { return m_started; }
    // The editor, or null once it is gone (closed in the middle of the treatment).
    platform::RichEdit* Edit() const { return m_edit.data(); }
    // The range [start, end): the selection, or the whole text when the selection is empty.
    int Start() const { return m_start; }
    int End() const { return m_end; }
    platform::CharRange Selection() const { return m_selection; }
    int FirstVisibleLine() const { return m_firstLine; }
    // Sets the progress of a position of the range and lets the program handle what waits (at most every few
    // milliseconds, so that long texts are not slowed down). False when the user asked to stop or the editor
    // is gone: the caller leaves its loop.
    bool Pump(int position);
    // The same with a progress value already computed (line loops).
    bool PumpPercent(int percent);
    // True once a stop was seen (the view is then restored as the stop path says).
    bool Stopped() const { return m_stopped; }
    // Where the caret goes at the end instead of the former selection.
    void SetFinalCaret(int pos) { m_finalCaret = pos; }
    void SetFinalSelection(platform::CharRange range) {
        m_finalSelection = range;
        m_hasFinalSelection = true;
    }

private:
    bool PumpEvents();

    QPointer<platform::RichEdit> m_edit;
    Options m_options;
    bool m_started = false;
    bool m_stopped = false;
    bool m_wasReadOnly = false;
    bool m_wasRedraw = true;
    int m_start = 0;
    int m_end = 0;
    int m_firstLine = 0;
    int m_finalCaret = -1;
    bool m_hasFinalSelection = false;
    platform::CharRange m_finalSelection;
    platform::CharRange m_selection;
    QElapsedTimer m_sincePump;
};

// Restores the first visible line as the treatments do: to the top, then down by the remembered line.
void RestoreFirstVisibleLine(platform::RichEdit& edit, int firstLine);

// ---- the style appliers: colours written only when their flag is set ----
// Style numbers: 0 colours only, 1 bold, 2 italic, 3 underline, 4 bold italic, 5 bold underline, 6 italic
// underline, 7 all three; any other number counts as 0.
inline constexpr int kStyleCount = 8;
// The effect bits (bold 1, italic 2, underline 4) of a style number.
std::uint32_t StyleEffects(int style);

void FormatRangeColours(platform::RichEdit& edit, int start, int end, bool useText, bool useBack,
                        platform::ColorRef textColour, platform::ColorRef backColour);
// The appliers of styles 1 to 7: the style's effects on or off, colours by their flags, and the protected
// attribute cleared when a colour is written.
void FormatRangeStyle(platform::RichEdit& edit, int style, int start, int end, bool on, bool useText, bool useBack,
                      platform::ColorRef textColour, platform::ColorRef backColour);
void ApplyStyleToRange(platform::RichEdit& edit, int style, int start, int end, bool useText, bool useBack,
                       platform::ColorRef textColour, platform::ColorRef backColour);

// Whole text or selection: black text, the default highlight, no bold, italic or underline, and the syllable
// separators between two letters removed.
void ResetFormatting(platform::RichEdit& edit);
