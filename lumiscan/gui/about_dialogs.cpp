// About and welcome dialogs, and the program's web addresses.
#include "lumiscan/gui/about_dialogs.h"

#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "ui_about_dialog.h"
#include "ui_welcome_dialog.h"

#include <QCoreApplication>
#include <QLayout>

namespace {
std::function<void(const QUrl&)>& urlOpener() {
    static std::function<void(const QUrl&)> opener;
    return opener;
}
} // namespace

QUrl lumiscanHomePage() {
    return QUrl(QStringLiteral("https://tellaro.fr/lumiscan"));
}
QUrl lumiscanBugPage() {
    return QUrl(QStringLiteral("https://tellaro.fr/lumiscan/issues"));
}
QUrl lumiscanLanguagesPage() {
    return QUrl(QStringLiteral("https://tellaro.fr/lumiscan/languages"));
}

void openLumiscanUrl(const QUrl& url) {
    if (urlOpener()) {
        urlOpener()(url);
        return;
    }
    // The suite's one checked opener: a web address goes to the browser, anything else is refused.
    platform::OpenWebAddress(platform::ToCp1252(url.toString()));
}

void setLumiscanUrlOpener(std::function<void(const QUrl&)> opener) {
    urlOpener() = std::move(opener);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), ui(new Ui::AboutDialog) {
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    ui->labelVersion->setText(QCoreApplication::applicationVersion());
}

AboutDialog::~AboutDialog() {
    delete ui;
}

void AboutDialog::on_labelHomePageLink_linkActivated(const QString&) {
    openLumiscanUrl(lumiscanHomePage());
}

void AboutDialog::on_label_8_linkActivated(const QString&) {
    openLumiscanUrl(lumiscanBugPage());
}

WelcomeDialog::WelcomeDialog(QWidget* parent) : QDialog(parent), ui(new Ui::WelcomeDialog) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    // With its two pictures the text is taller than the form's first size, and the lines on how to use the box
    // (click, Enter, right-button drag, Esc) were cut off: the dialog grows to show the text whole.
    if (QLayout* form = layout(); form != nullptr && form->hasHeightForWidth()) {
        const int needed = form->totalHeightForWidth(width());
        if (needed > height()) resize(width(), needed);
    }
}

WelcomeDialog::~WelcomeDialog() {
    delete ui;
}

void WelcomeDialog::on_labelHello_linkActivated(const QString&) {
    openLumiscanUrl(lumiscanHomePage());
}
