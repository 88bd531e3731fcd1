// Penwick started with its editor open: typing into the view as the user does, and what the speech engine said.
#pragma once

#include "tests/penwick/app/penwick_fixture.h"

#include "platform/speech/fake_speech_engine.h"

#include <QApplication>
#include <QKeyEvent>

namespace penwicktest {

class EditorTest : public PenwickTest {
protected:
    void SetUp() override {
        PenwickTest::SetUp();
        WriteDictionary();
        Start();
        Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
        ASSERT_EQ(View()->m_hookActive, 0);
    }

    // Types text (1252) into the editor, one key press per character (Backspace for "\b").
    void Type(const std::string& text) {
        for (const char c : text) {
            if (c == '\b') {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                QApplication::sendEvent(View(), &key);
                continue;
            }
            const QChar ch(static_cast<char16_t>(platform::Cp1252ToUnicode(static_cast<unsigned char>(c))));
            QKeyEvent key(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(View(), &key);
        }
    }

    platform::speech::FakeSpeechEngine* Speech() const {
        return dynamic_cast<platform::speech::FakeSpeechEngine*>(platform::speech::Engine());
    }
    std::vector<std::string> Spoken() const {
        std::vector<std::string> texts;
        for (const auto& s : Speech()->SpokenTexts())
            if (!s.text.empty()) texts.push_back(s.text);
        return texts;
    }
};

} // namespace penwicktest
