// The prediction context: the words before the caret and their categories, set by the context scan.
#pragma once

#include <string>

// The word before the caret without punctuation, the word before it, their categories (GetWordCategory; -1 or 0
// when there is none) and whether the word before the caret is "été".
extern std::string g_contextWord;
extern std::string g_contextWordBefore;
extern int g_contextCategory;
extern int g_contextCategoryBefore;
extern int g_contextIsEte;

// Empties the context (the editor's close command, tests).
void ResetPredictionContext();
