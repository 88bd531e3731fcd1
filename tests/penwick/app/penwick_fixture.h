// A Penwick started for a test: a program folder with a small dictionary, a home of its own, the fake input,
// speech and dialogs, and the delayed start-up run.
#pragma once

#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/speech/fake_speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"
#include "tests/support/bounded_wait.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace penwicktest {

// Code page 1252 bytes of a UTF-8 literal.
inline std::string L(const char* utf8) {
    // Tests compare this with the bytes the program keeps, so an accented letter is one char here:
    // "château" is eight bytes in UTF-8 and seven after this call, and positions and substr counts
    // are in characters.
    return platform::Utf8ToCp1252(utf8);
}

// The test drives one program at a time through process-wide services. The raw pointers input,
// speech and dialogs do not own what they point to. After TearDown has replaced the input and the
// engine, the first two must not be used.
class PenwickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(m_folder.isValid() && m_home.isValid());
        // The old values are saved before the first qputenv below. An unset variable is kept as a
        // null QByteArray, which TearDown turns back into an unset one instead of an empty one.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            m_saved.emplace_back(name, qgetenv(name));
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
        qputenv("XDG_STATE_HOME", (m_home.path() + "/state").toUtf8());
        qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toUtf8());
        platform::SetAppFolder(Folder());
        // These tables, the context, the list and the view's globals belong to the process, not to
        // the program object, so one test's words would otherwise still be there in the next.
        ResetDictionaryTables();
        ResetPredictionContext();
        ResetPredictionList();
        penwick::ResetViewGlobals();
        dialogs = &platform::ui::InstallFakeDialogs();
        auto fakeInput = std::make_unique<platform::input::FakeInput>();
        // The pointer is taken before the move, which leaves fakeInput empty.
        input = fakeInput.get();
        platform::input::InstallInput(std::move(fakeInput));
        auto fakeSpeech = std::make_unique<platform::speech::FakeSpeechEngine>();
        speech = fakeSpeech.get();
        platform::speech::InstallEngine(std::move(fakeSpeech));
    }

    void TearDown() override {
        // The program goes first, while the fake input and speech engine are still installed, so
        // whatever it calls while closing down still finds them.
        app.reset();
        platform::input::InstallInput(nullptr);
        platform::speech::InstallEngine(nullptr);
        ResetDictionaryTables();
        ResetPredictionContext();
        ResetPredictionList();
        for (const auto& [name, value] : m_saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }

    std::string Folder() const { return m_folder.path().toStdString(); }
    std::string Home() const { return m_home.path().toStdString(); }

    // A main dictionary, most frequent first.
    void WriteDictionary() {
        // Twelve of these words begin with "ch", so that prefix fills a page of ten rows and
        // leaves two words to page to. None begins with "th".
        const std::vector<std::pair<const char*, int>> words = {
            {"le", 2},       {"la", 3},      {"petit", 26},    {"chat", 17},    {"chien", 17},
            {"chose", 16},   {"chemin", 17}, {"cheval", 17},   {"chapeau", 17}, {"château", 17},
            {"chanter", 11}, {"chaise", 16}, {"chocolat", 17}, {"cheveu", 17},  {"chambre", 16},
            {"être", 11},    {"été", 17},    {"œuf", 17},      {"cœur", 17},    {"sœur", 16},
        };
        std::vector<MainDictionaryRecord> records;
        for (const auto& [word, category] : words)
            records.push_back({L(word), category});
        // The program reads dic.lib at start-up, so this must run before Start. An ASSERT in a
        // helper ends the helper alone: the calling test goes on.
        ASSERT_TRUE(WriteMainDictionaryFile(Folder() + "/dic.lib", records));
    }

    // Starts the program and runs the delayed start-up.
    void Start() {
        app = std::make_unique<penwick::CMorello2App>();
        ASSERT_TRUE(app->InitInstance());
        // InitInstance returns before the delayed start-up has run. Waiting until the state leaves
        // kNotStarted lets tests read the windows and modes at once.
        ASSERT_TRUE(tellaro_test::WaitFor([this] { return View()->m_suggestionState != penwick::kNotStarted; }));
    }

    // Null before Start. Window and Config use the result unchecked, so they need a started
    // program.
    penwick::CMorello2View* View() const { return app ? app->View() : nullptr; }
    penwick::CDialogDico* Window() const { return View()->SuggestionWindow(); }
    penwick::CDialogDC* Config() const { return View()->SuggestionConfig(); }

    // The words of the suggestion window's rows (blank rows included).
    std::vector<std::string> Rows() const { return Window()->RowWords(); }

    // Plays the user typing a text in another application.
    void TypeElsewhere(const std::string& text1252) {
        for (const char c : text1252) {
            // The cast keeps bytes above 0x7F positive where char is signed: é is 0xE9 and gives
            // U+00E9, not a huge value.
            const char32_t ch = platform::Cp1252ToUnicode(static_cast<unsigned char>(c));
            // Letters share the virtual key of their capital, so 'c' gives 'C'. Whatever is
            // neither a letter nor a blank goes as kOem1 and is told apart by its character alone.
            int key = 0;
            if (c >= 'a' && c <= 'z')
                key = c - 'a' + 'A';
            else if (c >= 'A' && c <= 'Z')
                key = c;
            else if (c == ' ')
                key = platform::input::vk::kSpace;
            else
                key = platform::input::vk::kOem1;
            platform::input::KeyEvent press;
            press.virtualKey = key;
            press.down = true;
            press.character = ch;
            press.produced = ch;
            press.keycode = 38;
            input->InjectKey(press);
            platform::input::KeyEvent release = press;
            // The release repeats the press but carries no character, so a letter counts once.
            release.down = false;
            release.character = 0;
            input->InjectKey(release);
        }
    }

    // The characters the program typed into the other application, from its key events and typed characters.
    std::string TypedElsewhere() const {
        // Built from SentKeys alone: letters and blanks give text, and other keys, such as the
        // keypad digits of an Alt code, add nothing.
        std::string typed;
        bool shift = false;
        for (const auto& key : input->SentKeys()) {
            // Shift is followed before releases are skipped, since its own release must be seen:
            // Shift down, B, Shift up, A gives "Ba".
            if (key.virtualKey == platform::input::vk::kShift) shift = key.down;
            if (!key.down) continue;
            if (key.virtualKey >= 'A' && key.virtualKey <= 'Z')
                typed += static_cast<char>(shift ? key.virtualKey : key.virtualKey - 'A' + 'a');
            else if (key.virtualKey == platform::input::vk::kSpace)
                typed += ' ';
        }
        return typed;
    }

    std::unique_ptr<penwick::CMorello2App> app;
    platform::input::FakeInput* input = nullptr;
    platform::speech::FakeSpeechEngine* speech = nullptr;
    platform::ui::FakeDialogService* dialogs = nullptr;

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_home;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace penwicktest
