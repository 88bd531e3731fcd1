// The hand-over of dictated text: typed into another application's window, or put at the editor's caret.
#pragma once

#include "morello2/dictation/recognized_text.h"
#include "morello2/dictation/voice_command_list.h"
#include "platform/input/input_service.h"

#include <string_view>

class CMorello2View;

// Brings the target to the front, sends deleteCount Backspaces, then types the text from fromIndex on through the
// input layer, so that every character of the code page (œ, €, « and » included) is typed as itself; a line end
// (CR LF, CR or LF) is one Enter and a tab the Tab key. Stops as soon as the program's own window is in front, so
// keys never reach the program itself. Nothing when the target is that window. Returns the characters typed.
int TypeIntoTargetWindow(platform::input::WindowId target, platform::input::WindowId ownWindow,
                         std::string_view text1252, int deleteCount, int fromIndex);

// Replaces the deleteCount characters before the end of the view's selection by the text from fromIndex on; a
// blank just after a line end is dropped (unless the line end starts the text). With the ribbon's "AUTO" box,
// the inserted piece takes the current profile.
void InsertIntoEditor(CMorello2View& view, std::string_view text1252, int deleteCount, int fromIndex);

// One poll's text for the hand-over: what follows the marker, prepared, capitalised, with its blank at the end,
// and the step to carry out. A text without a status marker is never handed over (a copy the user or another
// program made must not be typed). Returns the command code of PrepareRecognizedText.
struct PollHandOver {
    int code = kCommandNone;
    std::string newText;
    HandOverStep step;
};
PollHandOver PlanPollHandOver(HandOverState& state, std::string_view pasted, uint64_t target);
// The same for a text the poll has already prepared (PrepareRecognizedText, code its command code) and
// capitalised (CapitaliseSentences).
PollHandOver PlanPreparedHandOver(HandOverState& state, int code, const std::string& text, uint64_t target);

// Runs a voice command: a document opened in the editor, or the program started with its argument (one argument,
// never read by a shell; only an argument of at least 3 characters is given), or else the file opened with the
// desktop's program for its type. False when nothing could be started.
bool RunVoiceCommand(const VoiceCommand& entry);
