// CMorello2View's reading aloud: the range reading and its commands, the speech units it hands to the frame, the
// recording into a WAV file, and the marks the word follower draws over the text.
#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/speech/pronunciation_rewriting.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_units.h"
#include "morello2/speech/speech_windows.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QAbstractTextDocumentLayout>
#include <QLineF>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <filesystem>

namespace {

const char* const kNoSpeechMessage = "Le module de synthèse vocale de Windows semble défectueux ou non installé.. "
                                     "\r\rLa lecture par synthèse vocale ne sera pas possible!";

// Typographic signs read as their plain forms; each keeps its place.
struct SignReplacement {
    char from;
    char to;
};
// Each replacement is one character for one character, so the text keeps its length and an offset
// in it still points at the same place in the editor. A slash becomes a blank: "km/h" is handed on
// as "km h".
constexpr SignReplacement kSignReplacements[] = {
    {'\x92', '\''}, {'\xBB', '"'}, {'\xAB', '"'}, {'\x85', '.'}, {'\x94', '"'}, {'\x93', '"'},
    {'\x91', '\''}, {'\x99', ' '}, {'/', ' '},    {'\r', ' '},   {'\n', ' '},
};

// The engine is asked for at each use instead of being kept; a null pointer means there is no
// voice, and the callers below test for it before speaking.
platform::speech::SpeechEngine* Voice() {
    return platform::speech::Engine();
}

void WarnNoVoice() {
    platform::ui::Warning(platform::FromCp1252(kNoSpeechMessage));
}

// An empty text counts as blank too, since all_of is true for an empty range; ReadRange relies on
// this to end cleanly on an empty document.
bool OnlyBlanks(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

bool IsApostrophe(char c) {
    return c == '\'' || c == '\x92';
}

} // namespace

// Two negative values of start are commands: -3 reads the current selection and -4 selects the
// whole text first; end is then ignored. Other values are offsets, end excluded. The method
// settles the range, records it in the shared reading state, then passes the text to
// BuildSpeechUnits. Nothing is read while g_speakingState is 1, so a caller that wants to replace
// a running reading has to stop it first.
void CMorello2View::ReadRange(int start, int end) {
    if (g_speakingState == 1) return;
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) {
        WarnNoVoice();
        return;
    }
    g_speechEventSource = 0;
    setFocus();
    // An explicit empty range reads nothing. The commands -3 and -4 pass this test, and an empty
    // selection found through them means "from the caret" further down.
    if (start >= 0 && start == end) return;
    int s = start, e = end;
    if (start == -4) SetSel(0, -1);
    if (start == -3 || start == -4) GetSel(s, e);
    // The pupil's caret, where typing goes again after the reading (a resumed reading keeps the first one).
    if (!g_resumeAfterPause || g_caretBeforeReading < 0) g_caretBeforeReading = start == -3 && s >= e ? s : -1;
    CMainFrame* frame = MainFrame();
    if (frame) frame->PauseReading();
    g_externalReadingPaused = 0;
    g_lastReadingKind = 1;
    const int length = GetTextLength();
    if (s >= e) {
        // Nothing selected: from the caret to the end, or the whole text from near its end.
        e = length;
        // With a length of 50, a caret at 48 still reads the last two characters, while 49 or 50
        // starts again from 0. On an empty text s and e both end up 0.
        if (s > length - 2) s = 0;
    }
    // The offsets may come from an earlier reading, as in RepeatLastReading, and the text may have
    // been shortened since. Clamping s first and then e between s and the length keeps the range
    // valid.
    s = std::clamp(s, 0, length);
    e = std::clamp(e, s, length);
    std::string text = GetTextRange(s, e);
    g_lastReadingStart = s;
    g_lastReadingEnd = e;
    g_readingEndCaret = e;
    g_readingStopOffset = e;
    // A stop tag after the first character ends the reading just after it; the tag itself is not spoken.
    const size_t stop = text.find("<#0>", 1);
    // With s at 100 and the tag at index 12, e becomes 100 + 12 + 4 = 116 and 16 characters are
    // kept. As the search begins at index 1, a reading that starts right on a stop tag is not
    // ended by that tag and can go past it.
    if (stop != std::string::npos) {
        e = s + int(stop) + 4;
        text.resize(stop + 4);
        g_lastReadingEnd = g_readingEndCaret = g_readingStopOffset = e;
    }
    // This runs after the search for the stop tag and before the blank test, so a range holding
    // just line ends or slashes is found to be blank.
    for (char& c : text)
        for (const SignReplacement& r : kSignReplacements)
            if (c == r.from) {
                c = r.to;
                break;
            }
    if (OnlyBlanks(text)) {
        if (frame) frame->StopReading();
        return;
    }
    // e is the offset after the last character, so the segment end is e - 1, the last character
    // itself. These values must be in place before BuildSpeechUnits starts the speech.
    g_lastReadingEnd = g_readingEndOffset = e;
    g_segmentEndOffset = e - 1;
    g_lastReadingStart = g_segmentStart = g_readingTextStart = s;
    // Syllable reading rewrites the text before it is cut into units, so it passes offset mode 0;
    // the plain path passes the untouched characters with mode 1, which sets offsetsFromText. The
    // syllable map cursor goes back to 0 because a new text begins.
    if (g_syllableReadingMode) {
        text = PrepareTextForSpeech(text);
        g_syllableMapCursor = 0;
        BuildSpeechUnits(text, g_readingTextStart, 0);
        return;
    }
    BuildSpeechUnits(text, s, 1);
}

// Cuts the text into segments under the current settings and installs them. A live reading then
// returns at once and leaves the speaking to the frame's schedule; a recording is written here
// from start to end before the method returns.
void CMorello2View::BuildSpeechUnits(const std::string& text, int start, int offsetMode) {
    g_ignoreSpeechEvents = 0;
    SpeechUnitOptions options;
    const DialogSynt* synthesis = SynthesisSettingsWindow;
    options.wordPauseMode = g_wordPauseIndex;
    // The pause between syllables applies just when no word pause is chosen. The recording test
    // comes after it so that a WAV file gets neither, whatever the settings say.
    if (g_syllableReadingMode && options.wordPauseMode == 0 && synthesis &&
        synthesis->IsChecked(synthid::kPauseBetweenSyllables))
        options.wordPauseMode = 1;
    if (g_recordingToWave) options.wordPauseMode = 0;
    options.syllableMode = g_syllableReadingMode != 0;
    options.numberingCountry = g_numberingCountry;
    options.ignoredCharacters = g_ignoredCharacters;
    options.offsetsFromText = offsetMode == 1;
    // Custom pronunciations are left out of syllable reading. The lists hold the ordinary entries
    // first and the punctuation entries after them: with counts of 40 and 52, entries 40 to 51 are
    // punctuation and are included when g_readingPunctuation is on. The options point at the
    // global lists, so these must not change while the segments are built.
    if (g_useCustomPronunciations == 1 && !options.syllableMode) {
        options.pronunciationKeys = &g_readingPronunciationWords;
        options.pronunciationSpoken = &g_readingPronunciationSpoken;
        options.pronunciationCount =
            g_readingPunctuation ? g_readingPronunciationCountWithPunctuation : g_readingPronunciationCount;
        options.firstPunctuationEntry = g_readingPronunciationCount;
    }
    // A blank is added after the last character, so that a text ending in a word still has a
    // separator behind it. It lies outside the range that was asked for.
    const std::vector<SpeechSegment> segments = BuildSpeechSegments(text + " ", start, options);
    InstallSpeechSegments(segments);
    g_segmentStart = start;
    CMainFrame* frame = MainFrame();
    if (!g_recordingToWave) {
        if (frame) frame->ScheduleNextSegment();
        return;
    }
    // The recording: every segment, in order, into the one WAV file, with the pauses of the reading tags.
    g_recordingToWave = 0;
    platform::speech::SpeechEngine* voice = Voice();
    // The count is kept locally and the shared one cleared, so the reading state shows no segments
    // left to speak. Slot 0 holds no speech: a count of 4 means units 1 to 3, and a count of 0
    // leaves before any file is opened.
    const int count = g_segmentCount;
    g_segmentCount = 0;
    if (!voice || count == 0) return;
    ShowRecordingWindow();
    platform::audio::WaveFormat format;
    // At 22050 samples a second, one channel and 16 bits, the file takes 44100 bytes for each
    // second of sound.
    format.samplesPerSecond = 22050;
    format.channels = 1;
    format.bitsPerSample = 16;
    if (!voice->SetOutputToWaveFile(std::filesystem::path(g_audioExportPath), format)) {
        HideRecordingWindow();
        platform::ui::Warning(QStringLiteral("Le fichier audio ne peut pas être écrit :\n") +
                              QString::fromStdString(g_audioExportPath));
        return;
    }
    // The pause a reading tag asks for is written as silence after its segment (none after the last).
    for (int k = 1; k < count; ++k) {
        voice->Speak(g_speechUnits[size_t(k)], 0);
        const int pause = size_t(k) < g_segmentPauses.size() ? g_segmentPauses[size_t(k)] : 0;
        if (pause > 0 && k + 1 < count) voice->SpeakSilence(pause * 1000, 0);
    }
    // The voice goes back to its usual output once the last unit is written; otherwise later
    // readings would still go to the file.
    voice->SetOutputToDefault();
    HideRecordingWindow();
    platform::ui::Information(QStringLiteral("Enregistrement terminé"));
}

void CMorello2View::OnStartReading() {
    StartReadingCommand(false);
}

void CMorello2View::OnStartSyllableReading() {
    StartReadingCommand(true);
}

// Both reading buttons: a second press while speaking stops; otherwise the reading starts (or resumes after a
// pause) from the selection or the caret, by words or by syllables.
void CMorello2View::StartReadingCommand(bool bySyllables) {
    g_readingFromBar = 0;
    // The word button clears syllable mode at once, but the syllable button sets it just before
    // reading. Pressed during speech, the syllable button therefore stops it without changing the
    // mode.
    if (!bySyllables) g_syllableReadingMode = 0;
    g_ignoreSpeechEvents = 0;
    if (!Voice()) {
        WarnNoVoice();
        return;
    }
    CMainFrame* frame = MainFrame();
    if (g_speakingState == 1) {
        if (frame) frame->StopReading();
        return;
    }
    // The pause is turned into a resume mark before it is cleared. ReadRange uses the mark to keep
    // the caret saved by the first reading instead of taking a new one.
    if (g_readingPaused) g_resumeAfterPause = 1;
    g_readingPaused = 0;
    if (frame) frame->SetReadingButtons(bySyllables ? 0 : 1, bySyllables ? 1 : 0, 0);
    g_speechEventSource = 0;
    if (bySyllables) g_syllableReadingMode = 1;
    ReadRange(-3, 0);
}

// Reads the last range again. Kind 2 is a single word and goes through ReadNextWord, which starts
// from the selection, so the word is selected first; other kinds go back to ReadRange with their
// offsets. The two methods refuse to start while g_speakingState is 1, hence the stop beforehand.
// Negative offsets mean there is nothing to repeat.
void CMorello2View::RepeatLastReading() {
    g_speechEventSource = 0;
    g_ignoreSpeechEvents = 0;
    g_readingFromBar = 0;
    if (!Voice()) {
        WarnNoVoice();
        return;
    }
    CMainFrame* frame = MainFrame();
    if (g_speakingState == 1 && frame) frame->StopReading();
    setFocus();
    if (g_lastReadingStart < 0 || g_lastReadingEnd < 0) return;
    if (g_lastReadingKind == 2) {
        SetSel(g_lastReadingStart, g_lastReadingEnd);
        ReadNextWord();
        return;
    }
    ReadRange(g_lastReadingStart, g_lastReadingEnd);
}

// Besides moving the caret, this drops both the pause and the resume mark, so the next start is a
// new reading from offset 0 and not the continuation of an old one.
void CMorello2View::OnGoToTextStart() {
    g_resumeAfterPause = 0;
    g_ignoreSpeechEvents = 0;
    g_externalReadingPaused = 0;
    if (CMainFrame* frame = MainFrame()) frame->StopReading();
    g_readingPaused = 0;
    SetSel(0, 0);
    setFocus();
    g_segmentStart = 0;
}

// Speech is stopped first because ReadRange, which does the recording, returns without doing
// anything while g_speakingState is 1.
void CMorello2View::OnRecordTextToWaveCommand() {
    g_ignoreSpeechEvents = 0;
    if (CMainFrame* frame = MainFrame()) frame->StopSpeaking();
    RecordTextToWave();
}

void CMorello2View::RecordTextToWave() {
    g_syllableReadingMode = 0;
    if (!Voice()) {
        WarnNoVoice();
        return;
    }
    // While this is set, SpeakTypedCharacter and SpeakKeyFromOtherApplication return at once, so
    // keys typed in the dialog or during the recording are not spoken into the file.
    g_readingBarBusy = 1;
    const QString path =
        platform::ui::GetSaveFileName(QStringLiteral("Enregistrer le texte sous un format audio *.wav .."),
                                      QStringLiteral("Fichiers WAV  (*.wav)|*.wav|Tous les fichiers (*.*)|*.*||"),
                                      QStringLiteral("wav"), QString(), QStringLiteral("texte1.wav"));
    if (!path.isEmpty()) {
        g_audioExportPath = path.toStdString();
        g_recordingToWave = 1;
        int start = 0, end = 0;
        GetSel(start, end);
        // Without a selection the whole text is taken. ReadRange(-3) alone would record from the
        // caret to the end. The user's own selection is put back afterwards.
        if (start == end) SetSel(0, -1);
        ReadRange(-3, 0);
        // BuildSpeechUnits clears this itself, but ReadRange can return before reaching it, for
        // example on a blank text. Left set, the flag would send the next ordinary reading to the
        // file.
        g_recordingToWave = 0;
        SetSel(start, end);
    }
    g_readingBarBusy = 0;
}

namespace {

// The word at or after pos: its start and end (the first character that does not continue it).
void NextWordBounds(const std::string& text, int pos, bool spelled, int& start, int& end) {
    const int n = int(text.size());
    // The result is an empty range when no word follows, which the callers test with start >= end.
    // In "  l'eau" from 0, the blanks are passed and the word is 2 to 7, the apostrophe being part
    // of it. A spelled search may also begin on an apostrophe or a separator, so that these are
    // not lost from the spelling.
    start = std::clamp(pos, 0, n);
    auto accepted = [&text](int i) { return IsWordOrSymbolCharAt(i, text); };
    if (spelled)
        while (start < n && !IsApostrophe(text[size_t(start)]) && !accepted(start) &&
               !IsSyllableSeparatorAt(start, text))
            ++start;
    else
        while (start < n && !accepted(start))
            ++start;
    end = start;
    while (end < n && (IsApostrophe(text[size_t(end)]) || accepted(end) || IsSyllableSeparatorAt(end, text)))
        ++end;
}

} // namespace

// Finds the word at or after the start of the selection and reads it through ReadRange. In "un
// chat dort" with the caret at 3, the word is 3 to 7, and 3 to 8 is read so that the character
// after it is included.
void CMorello2View::ReadNextWord() {
    if (g_speakingState == 1) return;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    g_syllableReadingMode = 0;
    g_speechEventSource = 0;
    g_readingFromBar = 0;
    int s = 0, e = 0;
    GetSel(s, e);
    g_lastReadingStart = s;
    g_lastReadingEnd = e;
    const std::string text = GetText();
    int start = 0, end = 0;
    NextWordBounds(text, s, false, start, end);
    if (start >= end) return;
    setFocus();
    ReadRange(start, std::min(end + 1, GetTextLength()));
    // ReadRange has just stored the wider range and kind 1, so the word's own bounds and kind 2
    // must be written after it. RepeatLastReading depends on them.
    g_lastReadingStart = start;
    g_lastReadingEnd = end;
    g_spelledReading = 0;
    g_lastReadingKind = 2;
}

void CMorello2View::ReadNextWordBySyllables() {
    if (g_speakingState == 1) return;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    g_speechEventSource = 0;
    g_readingFromBar = 0;
    g_ignoreSpeechEvents = 0;
    int s = 0, e = 0;
    GetSel(s, e);
    const std::string text = GetText();
    int start = 0, end = 0;
    NextWordBounds(text, s, false, start, end);
    if (start >= end) return;
    setFocus();
    // Set once a word is known to exist, so a call at the end of the text leaves the mode as it
    // was. ReadRange looks at it to choose the syllable path.
    g_syllableReadingMode = 1;
    ReadRange(start, end);
    g_lastReadingStart = start;
    g_lastReadingEnd = end;
    g_spelledReading = 0;
    g_lastReadingKind = 2;
}

namespace {
// Set while the context menu's spelled reading runs, so that its speech carries the look-up's mark.
bool g_spelledReadingAlt = false;
} // namespace

// The flag is raised just around the call: ReadNextWordSpelled turns it into event source 4 before
// the first letter starts, and a later spelled reading from elsewhere does not carry the mark.
void CMorello2View::ReadNextWordSpelledAlt() {
    g_spelledReadingAlt = true;
    ReadNextWordSpelled();
    g_spelledReadingAlt = false;
}

// Unlike the other word readings, this one does not go through ReadRange. It builds its own
// segments, one for each letter and a last one for the whole word, with maps that tie the spoken
// names back to the letters in the text.
void CMorello2View::ReadNextWordSpelled() {
    g_syllableReadingMode = 0;
    g_readingFromBar = 0;
    g_ignoreSpeechEvents = 0;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    if (g_speakingState == 1) return;
    platform::speech::SpeechEngine* voice = Voice();
    if (!voice) {
        WarnNoVoice();
        return;
    }
    int s = 0, e = 0;
    GetSel(s, e);
    g_lastReadingStart = s;
    g_lastReadingEnd = e;
    const std::string text = GetText();
    int start = 0, end = 0;
    NextWordBounds(text, s, true, start, end);
    if (start >= end) return;
    CMainFrame* frame = MainFrame();
    if (frame) frame->PauseReading();
    g_spelledReading = 1;
    setFocus();
    const std::string word = text.substr(size_t(start), size_t(end - start));
    const int position = SynthesisSettingsWindow ? SynthesisSettingsWindow->Pos(synthid::kSpellingRate) : 8;
    // Positions 0 to 3 give a pause of 2 after each letter, 4 to 7 a pause of 1, and 8 or more
    // none. Without the settings window the position is 8, so there is no pause.
    const int letterPause = position < 4 ? 2 : position < 8 ? 1 : 0;
    std::vector<std::string> texts;
    std::vector<int> starts;
    std::vector<int> pauses;
    std::vector<std::vector<int>> mapStarts;
    std::vector<std::vector<int>> mapEnds;
    static constexpr std::string_view kSeparators = "+./_|~\x95\x97";
    // Two places are kept back: slot 0, which is not used, and the whole word at the end. A word
    // too long for the rest loses its last letters in the spelling but is still read whole.
    for (size_t i = 0; i < word.size() && texts.size() < size_t(kSegmentCapacity - 2); ++i) {
        const char c = word[i];
        if (kSeparators.find(c) != std::string_view::npos && IsSyllableSeparatorAt(int(i), word)) continue;
        std::string spoken = IsApostrophe(c) ? std::string("apostrophe") : SpelledLetterName(std::string(1, c));
        // The place is counted in the word and not in the list, so skipped separators do not shift
        // it. With start at 20, the letters of "a.b" stand at 20 and 22 if the point is skipped.
        const int at = start + int(i);
        texts.push_back(spoken);
        starts.push_back(at);
        pauses.push_back(letterPause);
        // Every character of the letter's segment stands for the letter.
        mapStarts.push_back(std::vector<int>(spoken.size() + 1, at));
        // The maps have one entry more than the spoken name has characters, so that an offset just
        // past its end is still covered. "apostrophe" has 10 characters and gets 11 entries, all
        // leading to the same single character.
        mapEnds.push_back(std::vector<int>(spoken.size() + 1, at + 1));
    }
    if (!pauses.empty()) pauses.back() = letterPause;
    // The whole word last, without its separators, highlighted with them.
    const std::string whole = SplitSyllables(word);
    texts.push_back(whole);
    starts.push_back(start);
    pauses.push_back(0);
    mapStarts.push_back(std::vector<int>(whole.size() + 1, start));
    mapEnds.push_back(std::vector<int>(whole.size() + 1, end));
    SetReadingSegments(texts, starts, pauses);
    // SetReadingSegments has to run first, as its maps are replaced here. Segments are numbered
    // from 1 and the local lists from 0, so the first letter's map goes into slot 1.
    for (size_t k = 1; k < g_segmentSourceStarts.size() && k - 1 < mapStarts.size(); ++k) {
        g_segmentSourceStarts[k] = mapStarts[k - 1];
        g_segmentSourceEnds[k] = mapEnds[k - 1];
    }
    g_segmentStart = start;
    g_readingEndCaret = end;
    g_readingStopOffset = -1;
    g_lastReadingStart = start;
    g_lastReadingEnd = end;
    g_lastReadingKind = 2;
    if (g_spelledReadingAlt) g_speechEventSource = 4;
    // The first letter at once; the others as each one ends.
    if (frame) frame->OnNextSegmentTimer();
}

// Reads back from the caret to the start of the word before it. In "le chat " with the caret at 8,
// the blank is passed, the search stops on the blank at 2, and 3 to 8 is read. At the very start
// of the text the search stops at 0, which is then itself the start; a caret at 0 reads nothing.
void CMorello2View::ReadWordAtCaret() {
    if (g_speakingState == 1) return;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    g_syllableReadingMode = 0;
    g_speechEventSource = 0;
    g_readingStopOffset = -1;
    int c = 0, e = 0;
    GetSel(c, e);
    const std::string text = GetText();
    int pos = c - 1;
    while (pos > 0 && !IsWordOrSymbolCharAt(pos, text))
        --pos;
    while (pos > 0 && (IsWordOrSymbolCharAt(pos, text) || IsApostrophe(text[size_t(pos)])))
        --pos;
    const int s = pos <= 0 ? 0 : pos;
    const int wordStart = s == 0 ? 0 : s + 1;
    if (wordStart >= c) return;
    g_segmentStart = s;
    ReadRange(wordStart, c);
    g_lastReadingStart = wordStart;
    g_lastReadingEnd = c;
    g_spelledReading = 0;
    g_lastReadingKind = 2;
}

void CMorello2View::ReadSentenceAtCaret() {
    g_syllableReadingMode = 0;
    g_speechEventSource = 0;
    g_readingStopOffset = -1;
    const std::string text = GetText();
    int c = 0, e = 0;
    GetSel(c, e);
    const int n = int(text.size());
    // Starting one before the caret and stepping back over closing marks makes a caret just after
    // a sentence read that sentence. In "Oui. Il dort. Non.", taking the full stop as a strong
    // mark, a caret at 13 steps from 12 back to 11, and the range becomes 4 to 13, final stop
    // included.
    int p = std::clamp(c - 1, 0, n);
    while (p > 0 && p < n && IsStrongPunctuation(text[size_t(p)]))
        --p;
    int s = p;
    while (s > 0 && !IsStrongPunctuation(text[size_t(s - 1)]))
        --s;
    int end = p;
    while (end < n && !IsStrongPunctuation(text[size_t(end)]))
        ++end;
    // ReadRange also pauses the current reading, but after its test of g_speakingState; this call
    // comes before that test.
    if (CMainFrame* frame = MainFrame()) frame->PauseReading();
    ReadRange(s, std::min(end + 1, n));
}

// Words are numbered from 0 and counted again from the start of the text at each call, so an edit
// before the word shifts the numbers. In "l'eau est", number 0 is 0 to 5 and number 1 is 6 to 9.
// The result is n + 1 even when the text has no such word.
int CMorello2View::SpeakWordByIndex(int n) {
    const std::string text = GetText();
    int index = 0;
    for (int i = 0; i < int(text.size());) {
        if (!::IsWordCharAt(i, text)) {
            ++i;
            continue;
        }
        int j = i;
        while (j < int(text.size()) && (::IsWordCharAt(j, text) || IsApostrophe(text[size_t(j)])))
            ++j;
        if (index == n) {
            ReadRange(i, j);
            return n + 1;
        }
        ++index;
        i = j;
    }
    return n + 1;
}

void CMorello2View::OnSpeakNextWordCommand() {
    g_speechEventSource = 0;
    g_nextWordNumber = SpeakWordByIndex(g_nextWordNumber);
}

// ---- reading tags ----

void CMorello2View::InsertReadingTag(const char* tag) {
    ReplaceSel(tag);
    setFocus();
}

void CMorello2View::HideReadingTags() {
    std::vector<std::pair<int, int>> tags = FindReadingTags(GetText());
    int start = 0, end = 0;
    GetSel(start, end);
    SetRedraw(false);
    // Tags written against each other, or at the very start, get a blank before them: hidden, they would
    // otherwise leave the words around them stuck together. From the last, so the places of the others hold.
    bool inserted = false;
    // With tags at 0 to 4 and 4 to 8, a blank goes in at 4 and then at 0, leaving them at 1 to 5
    // and 6 to 10. A second call finds the blanks in place and adds none.
    for (size_t k = tags.size(); k-- > 0;) {
        const int at = tags[k].first;
        const bool afterTag = k > 0 && tags[k - 1].second == at;
        if (at != 0 && !afterTag) continue;
        SetSel(at, at);
        ReplaceSel(" ");
        // The blank could take on the hidden format of the tag beside it, so it is shown
        // explicitly. The mask limits the change to the hidden attribute; the other formatting
        // stays.
        platform::CharFormat shown;
        shown.mask = platform::kCfmHidden;
        shown.effects = 0;
        SetCharFormatRange(at, at + 1, shown);
        if (at < end) ++end;
        inserted = true;
    }
    // The inserted blanks have moved the tags, so the old offsets can no longer be used.
    if (inserted) tags = FindReadingTags(GetText());
    // Each tag is hidden, or shown again when it is hidden already.
    for (const auto& [from, to] : tags) {
        // A tag counts as hidden when all its characters are. One that is partly hidden is
        // therefore hidden completely, not shown.
        bool hidden = true;
        for (int i = from; i < to && hidden; ++i)
            hidden = (GetCharFormatAt(i).effects & platform::kCfeHidden) != 0;
        platform::CharFormat format;
        format.mask = platform::kCfmHidden;
        format.effects = hidden ? 0 : platform::kCfeHidden;
        SetCharFormatRange(from, to, format);
    }
    SetRedraw(true);
    SetSel(end, end);
    setFocus();
    viewport()->update();
}

// Unlike HideReadingTags this does not toggle: tags already visible stay so. Blanks that hiding
// has added remain in the text.
void CMorello2View::ShowReadingTags() {
    int start = 0, end = 0;
    GetSel(start, end);
    for (const auto& [from, to] : FindReadingTags(GetText())) {
        platform::CharFormat format;
        format.mask = platform::kCfmHidden;
        format.effects = 0;
        SetCharFormatRange(from, to, format);
    }
    SetSel(end, end);
    setFocus();
    viewport()->update();
}

void CMorello2View::DeleteReadingTags() {
    const std::vector<std::pair<int, int>> tags = FindReadingTags(GetText());
    int start = 0, end = 0;
    GetSel(start, end);
    // From the last, so that the places of the others hold; the caret keeps its place in the text.
    int caret = end;
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        SetSel(it->first, it->second);
        ReplaceSel("");
        // For a tag at 10 to 14, a caret at 20 moves to 16 and one at 12, inside the tag, moves to
        // 10. Tags still to be treated lie before this one, so their offsets can be compared with
        // the corrected caret.
        if (it->second <= caret)
            caret -= it->second - it->first;
        else if (it->first < caret)
            caret = it->first;
    }
    SetSel(caret, caret);
    setFocus();
}

void CMorello2View::StripReadingTags() {
    const std::string text = GetText();
    const std::vector<std::pair<int, int>> tags = FindReadingTags(text);
    if (tags.empty()) return;
    int start = 0, end = 0;
    GetSel(start, end);
    const int firstLine = GetFirstVisibleLine();
    SetRedraw(false);
    // From the last, so that the places of the others hold. Only the exact tag forms count, and the character
    // before a tag goes with it only when it is a blank: "mot<#1>" keeps its word whole.
    int caret = start;
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        int from = it->first;
        // In "mot <#1> suite" the tag is 4 to 8, and 3 to 8 is removed, leaving "mot suite" with
        // one blank. The text read at the start can still be consulted because what precedes the
        // current tag has not changed yet.
        if (from > 0 && text[size_t(from - 1)] == ' ') --from;
        SetSel(from, it->second);
        ReplaceSel("");
        if (it->second <= caret)
            caret -= it->second - from;
        else if (from < caret)
            caret = from;
    }
    // The first visible line is restored while drawing is still off, so the scrolling caused by
    // the selections is not seen.
    if (GetFirstVisibleLine() != firstLine) LineScroll(firstLine - GetFirstVisibleLine());
    SetRedraw(true);
    SetSel(caret, caret);
    viewport()->repaint();
}

// ---- click-to-read ----

bool CMorello2View::ReadableWordAround(int pos, int& start, int& end) const {
    const std::string text = GetText();
    const int n = int(text.size());
    auto word = [&text, n](int i) { return i >= 0 && i < n && IsWordOrSymbolCharAt(i, text); };
    // A position just after a word also counts as on it: in "chat dort", position 4 falls back to
    // 3 and gives 0 to 4. The bounds test inside word() lets this look at -1 or past the end. When
    // false is returned, start and end are left as they were.
    if (!word(pos)) {
        if (!word(pos - 1)) return false;
        --pos;
    }
    start = pos;
    while (word(start - 1))
        --start;
    end = pos;
    while (word(end))
        ++end;
    return start < end;
}

void CMorello2View::ToggleClickReadMode(int& mode) {
    g_readingFromBar = 0;
    CMainFrame* frame = MainFrame();
    if (frame) frame->PauseReading();
    if (&mode == &g_clickReadSentence) g_ignoreSpeechEvents = 0;
    // The new value is worked out before the four modes are cleared, because mode refers to one of
    // them and would already read 0. At most one mode is on afterwards, and toggling the active
    // one turns them all off.
    const int on = mode ? 0 : 1;
    g_clickReadWord = g_hoverRead = g_clickReadLine = g_clickReadSentence = 0;
    mode = on;
    g_hoverWordStart = -1;
    m_hoverWordBox = QRect();
    if (frame) frame->ShowClickReadModes();
}

void CMorello2View::OnClickReadWord() {
    ToggleClickReadMode(g_clickReadWord);
}

void CMorello2View::OnHoverRead() {
    ToggleClickReadMode(g_hoverRead);
}

void CMorello2View::OnClickReadLine() {
    ToggleClickReadMode(g_clickReadLine);
}

void CMorello2View::OnClickReadSentence() {
    ToggleClickReadMode(g_clickReadSentence);
}

void CMorello2View::ClickReadAtPress(const QPoint& point) {
    if (!g_clickReadWord) return;
    int start = 0, end = 0;
    if (!ReadableWordAround(CharFromPos(point), start, end)) return;
    g_segmentStart = start;
    g_syllableReadingMode = 0;
    ReadRange(start, end);
}

void CMorello2View::ClickReadAtRelease() {
    if (g_clickReadLine) {
        g_syllableReadingMode = 0;
        // The line and the sentence are both found from the caret, -1 standing for the caret's
        // line, whereas the word mode uses the mouse point at the press. An empty line is not
        // read.
        const int lineStart = LineIndex(-1);
        const int length = LineLength(-1);
        if (lineStart >= 0 && length > 0) ReadRange(lineStart, lineStart + length);
    } else if (g_clickReadSentence) {
        ReadSentenceAtCaret();
    }
}

void CMorello2View::HoverReadAt(const QPoint& point) {
    // The last point is kept up to date even with the mode off, so the first distance measured
    // after switching it on starts from a recent position.
    const QPoint previous = m_lastMousePoint;
    m_lastMousePoint = point;
    if (!g_hoverRead) return;
    int start = 0, end = 0;
    if (!ReadableWordAround(CharFromPos(point), start, end)) return;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The box of the last word is kept in document coordinates, so it still matches the word after
    // the text has scrolled.
    const QPoint at = point + scroll;
    // Leaving the word last read lets it be read again when the mouse comes back.
    if (!m_hoverWordBox.contains(at)) g_hoverWordStart = -1;
    // Only a mouse that has nearly stopped, on the word itself, reads it; a sweep reads nothing.
    const QRect box = RangeRegion(start, end).boundingRect();
    // A move from (10,10) to (13,14) has length 5 and is too fast; one to (12,12), about 2.8, is
    // slow enough. The box test rejects a mouse beside the text for which CharFromPos still gives
    // a nearby character.
    if (QLineF(previous, point).length() >= 5 || !box.contains(at)) return;
    if (start == g_hoverWordStart) return; // the same word is not read twice
    g_segmentStart = start;
    g_syllableReadingMode = 0;
    ReadRange(start, std::min(end + 1, GetTextLength()));
    m_hoverWordBox = box;
    g_hoverWordStart = start;
}

// ---- the follower's marks ----

void CMorello2View::SetFollowMarks(std::vector<FollowMark> marks) {
    // The same marks set again cause no repaint, which keeps repeated speech events cheap.
    if (marks == m_followMarks) return;
    m_followMarks = std::move(marks);
    viewport()->update();
}

void CMorello2View::PaintFollowMarks(QPainter& p, const QPoint& scroll) {
    QTextDocument* doc = document();
    for (const FollowMark& mark : m_followMarks) {
        const QColor colour(platform::RedOf(mark.colour), platform::GreenOf(mark.colour),
                            platform::BlueOf(mark.colour));
        const QRegion region = RangeRegion(mark.start, mark.end).translated(-scroll);
        if (mark.kind == FollowMark::Background) {
            // Like a marker pen: white becomes the colour, coloured text keeps its colour.
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            // Multiplying leaves black at 0 and turns a white channel of 255 into the colour's own
            // value, so the text stays readable under the mark.
            for (const QRect& r : region)
                p.fillRect(r, colour);
            // The normal mode is put back at once, or the next mark and later painting would be
            // multiplied too.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else if (mark.kind == FollowMark::TextColour) {
            // The word is drawn again in the colour, over the page colour, inside its own rectangles.
            p.save();
            // The layout draws its whole block, so the clip is what keeps the rest of the
            // paragraph from being painted a second time. restore() lifts it before the next mark.
            p.setClipRegion(region);
            const platform::ColorRef page = g_defaultBackColour;
            for (const QRect& r : region)
                p.fillRect(r, QColor(platform::RedOf(page), platform::GreenOf(page), platform::BlueOf(page)));
            const int qStart = Document().ToQt(mark.start);
            const int qEnd = Document().ToQt(mark.end);
            for (QTextBlock block = doc->findBlock(qStart); block.isValid() && block.position() <= qEnd;
                 block = block.next()) {
                QTextLayout* layout = block.layout();
                if (!layout) continue;
                // Format ranges count from the start of their block. For a block at 100 of length
                // 50 and a word at 120 to 126, start is 20 and length 6. A mark that began in an
                // earlier block starts at 0 here, and one that runs on is cut at the block's end.
                QTextLayout::FormatRange range;
                range.start = std::max(qStart - block.position(), 0);
                range.length = std::min(qEnd, block.position() + block.length()) - block.position() - range.start;
                range.format.setForeground(colour);
                const QPointF origin = doc->documentLayout()->blockBoundingRect(block).topLeft() - QPointF(scroll);
                layout->draw(&p, origin, {range}, region.boundingRect());
            }
            p.restore();
        }
    }
}
