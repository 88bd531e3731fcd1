// Voice-note tags of the text ("  E<0007.wav>  " anchors the spoken note 0007.wav) and the checks on what a
// click on a tag or a link may open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder of the notes' sound files, in the program folder.
inline constexpr std::string_view kVoiceNoteFolder = "ANNOTATIONS_VOCALES";
// The notes folder where the notes are recorded and played from, among the user's data (its folders above
// are created).
std::string VoiceNoteFolder();
// From "E" to ">" a tag is 11 characters for note numbers up to 9999.
inline constexpr int kVoiceNoteTagLength = 11;

// The tag of note n: two blanks, "E<", n on four digits at least, ".wav>", two blanks.
std::string VoiceNoteTag(int number);
// The sound file a clicked tag names: its text without blanks, ">" and "E<". Only digits and ".wav" are
// accepted, so that the document's text can never name another file; nothing otherwise.
std::optional<std::string> VoiceNoteFileOfTag(std::string_view linkText);
// The target of a clicked link: after "$" the part after the first "<" without ">", else the whole text
// (leading white space removed); "www." addresses get "https://".
std::string LinkTargetOfText(std::string_view linkText);
// Whether a link target may be opened after the pupil said yes: http and https with a host, or mailto.
bool IsOpenableLinkTarget(std::string_view target);
