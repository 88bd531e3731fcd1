// The output window of a capture: the editable text, its translation, speech, font and topmost switch.
#pragma once

#include "lumiscan/gui/translate.h"

#include <QDialog>

namespace Ui {
class PopupDialog;
}

// Owns its form and its own translation client. MainWindow keeps a separate client, so answers to
// requests made here do not arrive there, nor the other way round.
class PopupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PopupDialog(QWidget* parent = nullptr);
    ~PopupDialog() override;

    void setCaptureText(const QString& ocrText, const QString& translation);
    void setTopmost(bool on);
    QString ocrText() const;
    QString translationText() const;
    // The dialog keeps ownership; the pointer is valid only while the dialog lives.
    Ui::PopupDialog* form() const { return ui; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_PopupDialog_accepted();
    void on_PopupDialog_finished(int result);
    void on_checkBoxTopmost_toggled(bool checked);
    void on_labelFont_linkActivated(const QString& link);
    void on_pushButtonTranslate_clicked();
    void on_pushButtonSpeech_clicked();

private:
    void onTranslationComplete(const QString& phrase, const QString& translation, bool error);

    Ui::PopupDialog* ui;
    // True only while setTopmost moves the check box itself, to tell that from a user's click.
    bool updatingTopmost = false;
    Translate translate;
};
