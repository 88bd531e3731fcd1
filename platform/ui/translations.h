// Qt's own French texts (file, print, colour and font dialogs, standard buttons) for the suite's programs.
#pragma once

#include <QLocale>

namespace platform::ui {

/// True when the system dialogs are to speak French: under a French locale, and also when no locale is set
/// (C or POSIX), since the suite's own texts are French.
bool WantsFrenchSystemTexts(const QLocale& locale);

/// Loads Qt's French translations (Debian's qttranslations5-l10n, from Qt's translations folder) into the
/// running application when WantsFrenchSystemTexts says so, and removes them otherwise. Called by each
/// program's main after the application object exists. Returns true when the French texts are in place;
/// false when they are not wanted or not installed (Qt's English texts then stay).
bool InstallSystemTranslations(const QLocale& locale = QLocale::system());

} // namespace platform::ui
