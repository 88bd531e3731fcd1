// The installed input service, the start-up choice of backend and the text-typing helpers.
#include "platform/input/input_service.h"

#include "platform/input/fake_input.h"
#include "platform/system/cp1252.h"

#include <QDebug>

namespace platform::input {
namespace {

std::unique_ptr<InputService>& Installed() {
    static std::unique_ptr<InputService> service;
    return service;
}

} // namespace

bool InputService::TypeText(const QString& text) {
    const auto codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        if (!TypeCharacter(static_cast<char32_t>(codePoint))) return false;
    }
    return true;
}

bool InputService::TypeText1252(std::string_view text) {
    for (const char byte : text) {
        if (!TypeCharacter(Cp1252ToUnicode(static_cast<unsigned char>(byte)))) return false;
    }
    return true;
}

WindowId InputService::FindWindow(const QString& windowClass, const QString& title) {
    for (const WindowId window : TopLevelWindows()) {
        if ((windowClass.isEmpty() || WindowClass(window) == windowClass) &&
            (title.isEmpty() || WindowTitle(window) == title))
            return window;
    }
    return 0;
}

InputService& Input() {
    auto& service = Installed();
    if (!service) service = std::make_unique<FakeInput>();
    return *service;
}

void InstallInput(std::unique_ptr<InputService> service) {
    Installed() = std::move(service);
}

void InstallDefaultInput() {
    auto service = CreateX11Input();
    if (!service) {
        qWarning("input: no X11 display with XTEST, RECORD and XKB; hot keys, key observation and typing into "
                 "other applications are off");
        InstallInput(std::make_unique<FakeInput>());
        return;
    }
    InstallInput(std::move(service));
}

} // namespace platform::input
