// Hot-key editor: every key name but the capture box's own keys.
#include "lumiscan/gui/hotkey_widget.h"

#include "ui_hotkey_widget.h"

#include <QIcon>

// Shows one hot key as four modifier boxes and a key list, and converts between that form and a
// Hotkey value. The constructor fills the list from the key name table, and getHotkey and
// setHotkey go through the same names, so a key is chosen by text but held as a code.
HotkeyWidget::HotkeyWidget(QWidget* parent) : QWidget(parent), ui(new Ui::HotkeyWidget) {
    ui->setupUi(this);
    static const QStringList captureKeys = {QStringLiteral("Enter"), QStringLiteral("Esc"), QStringLiteral("Left"),
                                            QStringLiteral("Right"), QStringLiteral("Up"),  QStringLiteral("Down")};
    for (const auto& row : getKeyNameTable())
        if (!captureKeys.contains(row.first)) ui->comboBoxKeys->addItem(QIcon(), row.first);
}

HotkeyWidget::~HotkeyWidget() {
    delete ui;
}

Hotkey HotkeyWidget::getHotkey() const {
    Hotkey hotkey;
    hotkey.ctrl = ui->checkBoxCtrl->isChecked();
    hotkey.shift = ui->checkBoxShift->isChecked();
    hotkey.alt = ui->checkBoxAlt->isChecked();
    hotkey.win = ui->checkBoxWin->isChecked();
    hotkey.key = keyCodeForName(ui->comboBoxKeys->currentText());
    return hotkey;
}

void HotkeyWidget::setHotkey(const Hotkey& hotkey) {
    ui->checkBoxCtrl->setChecked(hotkey.ctrl);
    ui->checkBoxShift->setChecked(hotkey.shift);
    ui->checkBoxAlt->setChecked(hotkey.alt);
    ui->checkBoxWin->setChecked(hotkey.win);
    const int index = ui->comboBoxKeys->findText(keyNameForCode(hotkey.key));
    // A key whose name is not in the list, such as Esc, gives index -1 and leaves the earlier
    // selection standing.
    if (index >= 0) ui->comboBoxKeys->setCurrentIndex(index);
}
