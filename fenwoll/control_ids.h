// Fenwoll's window and control ids, each named once here; code and tests use the names, never the numbers.
//
// A control id is written Control(n): n must be an id of one of Fenwoll's dialog templates (resources/fenwoll,
// listed by the build in the generated header fenwoll_template_ids.h), or the build stops. Windowless code (the
// voice table of fenwoll_base) includes this header too.
#pragma once

#include "fenwoll_template_ids.h"

namespace fenwoll {

// The about box (dialog 100).
namespace aboutid {
using fenwoll_templates::Control;
inline constexpr int kDialog = Control(100);
} // namespace aboutid

// The installer (dialog 102), the program's only window.
namespace installerid {
using fenwoll_templates::Control;
inline constexpr int kDialog = Control(102);
inline constexpr int kInstall = Control(1000);        // "Installation des voix"
inline constexpr int kForceReinstall = Control(1011); // "Forcer la réinstallation des voix"
inline constexpr int kSystemName = Control(1004);     // the system's name, under "Système d'exploitation détecté"
// The voices' check boxes, in the voice table's order.
inline constexpr int kHortense = Control(1006), kHazel = Control(1007), kHedda = Control(1008);
inline constexpr int kHelena = Control(1009), kHarmonie = Control(1010), kLucia = Control(1012);
inline constexpr int kHanna = Control(1013);
} // namespace installerid

/// The window's menu command that opens the about box (the system menu's item on Windows).
inline constexpr int kIdAbout = 16;

} // namespace fenwoll
