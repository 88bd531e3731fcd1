// Portalis's window and control ids, each named once here; code and tests use the names, never the numbers.
//
// A control id is written Control(n): n must be an id of one of Portalis's dialog templates (resources/portalis,
// listed by the build in the generated header portalis_template_ids.h), or the build stops.
#pragma once

#include "portalis_template_ids.h"

namespace portalis {

// The panel (dialog 102): the program pictures, the XP choice and its picture.
namespace launcherid {
using portalis_templates::Control;
inline constexpr int kDialog = Control(102);
inline constexpr int kVoiceInstaller = Control(1009), kMainProgram = Control(1010), kWritingAid = Control(1011);
inline constexpr int kXpChoice = Control(1014), kXpPicture = Control(1016), kLogo = Control(1017);
inline constexpr int kVersionNotice = Control(1002); // "Nouvelle version non supportée par ..."
} // namespace launcherid

// The notice page (dialog 139).
namespace noticeid {
using portalis_templates::Control;
inline constexpr int kDialog = Control(139);
inline constexpr int kPicture = Control(1200);
inline constexpr int kDontShowAgain = Control(1013); // "Ne plus voir ce message"
inline constexpr int kNext = Control(1);             // "Suivant"
} // namespace noticeid

// The French voice prompt (dialog 142).
namespace promptid {
using portalis_templates::Control;
inline constexpr int kDialog = Control(142);
inline constexpr int kPicture = Control(1200);
inline constexpr int kDontShowAgain = Control(1013); // "Ne plus voir ce message"
inline constexpr int kYes = Control(1000);           // "Oui"
inline constexpr int kNo = Control(1);               // "Non"
} // namespace promptid

// The voices window (dialog 100).
namespace voicesid {
using portalis_templates::Control;
inline constexpr int kDialog = Control(100);
inline constexpr int kInstallHortense = Control(1001), kInstallHarmonie = Control(1002);
inline constexpr int kSearchSapiVoices = Control(1000);               // "Rechercher de nouvelles voix"
inline constexpr int kIcon = Control(1202), kPicture = Control(1203); // the program's icon, the picture
} // namespace voicesid

/// The window's menu command that opens the voices window (the system menu's item on Windows).
inline constexpr int kIdAbout = 16;

} // namespace portalis
