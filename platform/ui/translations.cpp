// Qt's French translations: chosen by the locale, loaded from Qt's translations folder.
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace platform::ui {
namespace {

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool WantsFrenchSystemTexts(const QLocale& locale) {
    return locale.language() == QLocale::French || locale.language() == QLocale::C;
}

bool InstallSystemTranslations(const QLocale& locale) {
    std::unique_ptr<QTranslator>& installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (!WantsFrenchSystemTexts(locale)) return false;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // "qt_fr" gathers every Qt module's French texts; "qtbase_fr" alone holds the dialogs'.
    if (!translator->load(QStringLiteral("qt_fr"), folder) && !translator->load(QStringLiteral("qtbase_fr"), folder))
        return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    installed = std::move(translator);
    return true;
}

} // namespace platform::ui
