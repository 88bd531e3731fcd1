// The prediction context: the two words before the word being typed, their categories and the agreement they
// ask for, recomputed from the typed text before every list.
#pragma once

#include <string>

// The text the context is read from: what has been typed, up to the word being typed included (the on-screen
// keyboard's text, or the editor's text before the caret).
extern std::string g_keyboardTypedText;

// The previous word (lower case, without blanks and punctuation; an elided word keeps its apostrophe), the word
// before it (apostrophes removed), their categories (GetWordCategory; -1 when there is no word).
extern std::string g_contextWord;
extern std::string g_contextWordBefore;
extern int g_contextCategory;
extern int g_contextCategoryBefore;
// 1 when the previous word is "été" (the agreement then comes back from the determiner's saved value).
extern int g_contextIsEte;

// Flags of the last scan.
extern int g_contextAtTextStart;      // no previous word, or the previous word is the text's first character
extern int g_contextNoPreviousWord;   // the text holds no word before the one being typed
extern int g_contextAfterPunctuation; // one of . ! , ; ? : stands between the previous word and the typed one
extern int g_contextIsVerb;           // the previous word of the last list was a conjugated verb
extern int g_afterAvoirForm;          // after a form of avoir
// Gender and number carried over a relative word ("que", "dont"), 1 masc. sing., 2 fem. sing., 3 singular,
// 4 masc. plural, 5 fem. plural, 6 plural; 0 when none. The person the relative's verb takes.
extern int g_relativeGenderNumber;
extern int g_relativePerson;
// The expected person noted when the previous word was "qui".
extern int g_personBeforeQui;

// Recomputes the context from g_keyboardTypedText. The list is built afterwards by FillPredictionList.
void UpdatePredictionContext();

// Empties the context (the editor's close command, tests).
void ResetPredictionContext();
