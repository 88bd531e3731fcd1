// The tool windows of documents and the web, created once by the main frame.
#pragma once

#include "platform/ui/dialog.h"

// The window of the update progress (dialog 13046).
class DialogProgress : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 13046;
    explicit DialogProgress(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the web browser (dialog 166).
class CHTMLDialog : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 166;
    explicit CHTMLDialog(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The window of the web-page import (dialog 820).
class CWebUrl : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 820;
    explicit CWebUrl(QWidget* parent = nullptr) : platform::ui::Dialog(kTemplateId, parent) {}
};

// The windows, created once and hidden by the main frame; null before.
extern DialogProgress* UpdateProgressWindow;
extern CHTMLDialog* WebBrowserWindow;
extern CWebUrl* WebPageWindow;
