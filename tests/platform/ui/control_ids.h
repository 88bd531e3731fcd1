// The ids of the sample dialogs the platform layer's tests use (tests/data/platform/ui/sample and samplelib), each
// named once here; the tests use the names, never the numbers.
//
// A control id is written Control(n): n must be an id of one of the sample templates (listed by the build in the
// generated header sample_template_ids.h), or the build stops.
#pragma once

#include "sample_template_ids.h"

namespace sampleid {
using sample_templates::Control;
inline constexpr int kDialog = Control(103);
inline constexpr int kOk = Control(1), kClose = Control(1581); // both "Fermer"
// The colour buttons: the first two of the template.
inline constexpr int kFirstColour = Control(13097), kSecondColour = Control(13103);
inline constexpr int kModeList = Control(1314);         // drop-down list of eight modes
inline constexpr int kSilentLetters = Control(2052);    // "Traiter les lettres muettes"
inline constexpr int kFinalSilentOnly = Control(13057); // "finales muettes seulement"
inline constexpr int kSeparatorCombo = Control(1399);   // editable combo of separators
// The two radio groups: "Normal", "Gras" and "Souligné", "Barré".
inline constexpr int kNormal = Control(1630), kBold = Control(1631);
inline constexpr int kUnderlined = Control(1640), kStruckOut = Control(1641);
inline constexpr int kSlider = Control(1460);
inline constexpr int kDelayEdit = Control(1734); // "40 s"
inline constexpr int kList = Control(1470);
inline constexpr int kLetterList = Control(1301); // drop-down list of letters
inline constexpr int kSpin = Control(1212);
inline constexpr int kExecute = Control(1315);       // picture button
inline constexpr int kLineNumbering = Control(2039); // "Numerotation des lignes", hidden at start
inline constexpr int kRichEdit = Control(4000), kTabs = Control(4001), kProgress = Control(31104);
// The dialog of the resources compiled into a static library (tests/data/platform/ui/samplelib).
inline constexpr int kLibraryDialog = Control(500);
} // namespace sampleid
