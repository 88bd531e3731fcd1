// The about box and the welcome dialog of the first start.
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

namespace Ui {
class AboutDialog;
class WelcomeDialog;
} // namespace Ui

// The program's home page, its bug-report page and its page on installing more OCR languages.
QUrl lumiscanHomePage();
QUrl lumiscanBugPage();
QUrl lumiscanLanguagesPage();
// Opens an address with the desktop's handler; tests replace the opener.
void openLumiscanUrl(const QUrl& url);
void setLumiscanUrlOpener(std::function<void(const QUrl&)> opener);

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;
    Ui::AboutDialog* form() const { return ui; }

private slots:
    void on_labelHomePageLink_linkActivated(const QString& link);
    void on_label_8_linkActivated(const QString& link);

private:
    Ui::AboutDialog* ui;
};

class WelcomeDialog : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeDialog(QWidget* parent = nullptr);
    ~WelcomeDialog() override;
    Ui::WelcomeDialog* form() const { return ui; }

private slots:
    void on_labelHello_linkActivated(const QString& link);

private:
    Ui::WelcomeDialog* ui;
};
