// The documents the program finds again by their window name, such as the reading window.
#pragma once

class CMorello2View;

// The window name of the reading document.
inline constexpr const char* kReadingDocumentName = "Fen\xEAtre lecture vocale";

// Brings the reading document "Fenêtre lecture vocale" to the front when the most recently created document
// is it; otherwise opens a new document with the ribbon's font name and size and gives it that name. Returns
// the reading document's view, null when no document could be opened.
CMorello2View* ShowReadingDocument();

// The window name of the profile document, where the target drag puts the text it adapts.
inline constexpr const char* kProfileDocumentName = "Fen\xEAtre profil";

// The same for the profile document "Fenêtre profil".
CMorello2View* ShowProfileDocument();

// Gives the tabs of documents that share a name (x.odt and x.pdf both named "x") the file name with its
// extension; the documents keep their names (saving still offers "x.rtf"). Run after a document opens.
void ShowNamesakesApart();
