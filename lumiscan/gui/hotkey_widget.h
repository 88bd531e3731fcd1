// The editor of one hot key: four modifier boxes and the key list.
#pragma once

#include "lumiscan/gui/hotkey.h"

#include <QWidget>

namespace Ui {
class HotkeyWidget;
}

class HotkeyWidget : public QWidget {
    Q_OBJECT
public:
    explicit HotkeyWidget(QWidget* parent = nullptr);
    ~HotkeyWidget() override;

    Hotkey getHotkey() const;
    void setHotkey(const Hotkey& hotkey);
    Ui::HotkeyWidget* form() const { return ui; }

private:
    Ui::HotkeyWidget* ui;
};
