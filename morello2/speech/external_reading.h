// Reading another application's text: the keys that make it copy, the clipboard borrowed and given back, the
// waits, and the text prepared for direct speech.
#pragma once

#include "platform/system/clipboard.h"

#include <QMimeData>

#include <string>

// The typographic signs replaced before speaking, in this order (single 1252 bytes): quotes, guillemets and the
// ellipsis become plain signs, the trade mark a blank.
void NormaliseQuotes(std::string& text);

// The clipboard text as the clipboard button speaks it: line ends as blanks, then the quotes normalised.
std::string ClipboardTextForSpeech(std::string text);

// The text of another application as direct reading speaks it: line ends as blanks, quotes normalised, lower
// case, the oe ligature written out, the liaisons of "a-t-il" written as heard ("a-t-til"), the punctuation read
// by name when punctuation is 1, and the custom pronunciations when they are on.
std::string DirectReadingText(std::string text, int punctuation);

// Waits ms milliseconds with the event loop running but no user input (the clipboard of another program and
// our own X11 replies arrive meanwhile; nothing the user does reaches the program).
void WaitForOtherApplication(int ms);

// The key presses sent to the application in front: Ctrl with a letter (its key on the current layout), Ctrl
// with a key, and Ctrl+Shift+End with the pauses that let slow applications see each step.
void PressCtrlLetter(char letter);
void PressCtrlKey(int virtualKey);
void PressCtrlShiftEnd();
void PressKey(int virtualKey);

// The clipboard's text now; when another program owns the clipboard, asked of it directly if the toolkit has
// nothing yet.
std::string CurrentClipboardText();

// The clipboard's text, polled up to `polls` more times every intervalMs while it is empty.
std::string PollClipboardText(int polls, int intervalMs);

// The user's clipboard, taken when a reading borrows it and put back when the reading is over, all formats
// included. Give back only once.
class BorrowedClipboard {
public:
    BorrowedClipboard();
    ~BorrowedClipboard();
    BorrowedClipboard(const BorrowedClipboard&) = delete;
    BorrowedClipboard& operator=(const BorrowedClipboard&) = delete;
    // Puts the user's clipboard back now.
    void GiveBack();

private:
    platform::ClipboardSnapshot m_saved;
    bool m_givenBack = false;
};

// Clipboard data that tells when another program fetched it (the paste into another application is only done
// once that program took the text).
class WatchedMimeData : public QMimeData {
public:
    bool Fetched() const { return m_fetched; }

protected:
    QVariant retrieveData(const QString& mimeType, QVariant::Type type) const override;

private:
    mutable bool m_fetched = false;
};
