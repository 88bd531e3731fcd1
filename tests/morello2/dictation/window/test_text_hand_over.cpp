// The hand-over of dictated text: typed into another window through the input layer, or put into the editor.
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/dictation/text_hand_over.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

namespace {

namespace vk = platform::input::vk;
using platform::input::FakeInput;

// Tests the two halves of a hand-over apart from the session. PlanPollHandOver compares a poll
// with the state and says what is new and how much to delete; the typing or editor function then
// carries that out. The target window is passed in, so no window needs to be in front beforehand.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeInput>();
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        input->AddWindow(kOwn, QStringLiteral("Tellaro"), QStringLiteral("Morello2"));
        input->AddWindow(kOther, QStringLiteral("Notes"), QStringLiteral("notes"));
        input->AddWindow(kThird, QStringLiteral("Brouillon"), QStringLiteral("notes"));
        g_liveProfileApply = 0;
    }
    void TearDown() override { platform::input::InstallDefaultInput(); }
    // Counts presses only, so a Backspace pressed and released is one.
    int Backspaces() const {
        int n = 0;
        for (const auto& key : input->SentKeys())
            if (key.virtualKey == vk::kBack && key.down) ++n;
        return n;
    }
    static constexpr platform::input::WindowId kOwn = 11, kOther = 22, kThird = 33;
    FakeInput* input = nullptr;
};

TEST_F(HandOverTest, ThePagesTextIsTypedIntoTheWindowInFrontPollAfterPoll) {
    // The state must live across the polls: it holds the text of the cycle so far, against which
    // the next poll is compared.
    HandOverState state;
    // The page's text grows from poll to poll; each poll types only what is new.
    const char* polls[] = {"$1Bonjour virgule", "$1Bonjour virgule je m'appelle",
                           "$1Bonjour virgule je m'appelle L\xE9"
                           "a. merci"};
    std::u32string typed;
    for (const char* pasted : polls) {
        const PollHandOver p = PlanPollHandOver(state, pasted, kOther);
        ASSERT_TRUE(p.step.act) << pasted;
        TypeIntoTargetWindow(kOther, kOwn, p.newText, p.step.deleteCount, p.step.fromIndex);
    }
    EXPECT_EQ(Backspaces(), 0);
    // The page sent "merci" in lower case; it gets its capital because a full stop comes before
    // it.
    EXPECT_EQ(QString::fromStdU32String(input->TypedCharacters()),
              QString::fromUtf8("Bonjour, je m'appelle Léa. Merci "));
    EXPECT_EQ(input->Activations().back(), kOther);
}

TEST_F(HandOverTest, CharactersWithoutAKeyAreTypedAsThemselvesAndLineEndsAreOneEnter) {
    // The result counts what was typed, not bytes: 13 characters up to the closing quote, one
    // Enter for the \r\n pair, one Tab and 3 for "fin" make 18, where the text has 19 bytes.
    EXPECT_EQ(TypeIntoTargetWindow(kOther, kOwn,
                                   "\x9C"
                                   "uf \x80 \xAB oui \xBB\r\n\tfin",
                                   0, 0),
              18);
    // Enter and Tab go out as keys, not characters, so nothing stands between the quote and "fin"
    // here.
    EXPECT_EQ(QString::fromStdU32String(input->TypedCharacters()), QString::fromUtf8("œuf € « oui »fin"));
    int enters = 0, tabs = 0;
    for (const auto& key : input->SentKeys()) {
        if (key.virtualKey == vk::kReturn && key.down) ++enters;
        if (key.virtualKey == vk::kTab && key.down) ++tabs;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(tabs, 1);
}

TEST_F(HandOverTest, NothingIsTypedIntoTheProgramItselfNorIntoAWindowThatNeverGotTheText) {
    // With the program's own window as the target, even the 3 deletions asked for are left out.
    EXPECT_EQ(TypeIntoTargetWindow(kOwn, kOwn, "abc", 3, 0), 0);
    EXPECT_TRUE(input->SentKeys().empty());
    EXPECT_TRUE(input->TypedCharacters().empty());

    // Half a sentence goes to one window, then the pupil puts another one in front.
    HandOverState state;
    PollHandOver p = PlanPollHandOver(state, "$1le chat dort", kOther);
    TypeIntoTargetWindow(kOther, kOwn, p.newText, p.step.deleteCount, p.step.fromIndex);
    p = PlanPollHandOver(state, "$1le chat dort bien", kThird);
    EXPECT_EQ(p.step.deleteCount, 0) << "no Backspace for the text the first window got";
    TypeIntoTargetWindow(kThird, kOwn, p.newText, p.step.deleteCount, p.step.fromIndex);
    EXPECT_EQ(Backspaces(), 0);
    // The record runs over both windows. The first got "le chat dort " and the third only "bien ",
    // so the earlier words are not typed a second time.
    EXPECT_EQ(QString::fromStdU32String(input->TypedCharacters()), QStringLiteral("le chat dort bien "));
}

TEST_F(HandOverTest, AClipboardTextWithoutTheMarkerIsNeverHandedOver) {
    HandOverState state;
    const PollHandOver p = PlanPollHandOver(state, "mot de passe copi\xE9 par l'utilisateur", kOther);
    EXPECT_EQ(p.code, kCommandNoMarker);
    EXPECT_FALSE(p.step.act);
    // The refused text leaves no mark in the state, so it cannot affect the comparison at the next
    // valid poll.
    EXPECT_TRUE(state.cycleText.empty());
}

TEST_F(HandOverTest, TheEditorGetsTheNewPartAtTheCaret) {
    CMorello2View view;
    view.SetText("Avant ");
    // The caret goes behind the 6 characters of "Avant ", which have to survive all the
    // corrections below.
    view.SetSel(6, 6);
    HandOverState state;
    struct Poll {
        const char* pasted;
        const char* text;
    };
    // The rows build on one another. The second turns "à la ligne" into a line end and takes away
    // the blank before it, the third replaces "tout le monde" with "tous", and the last takes
    // "tous" back without touching the line above.
    const Poll polls[] = {{"$1Bonjour", "Avant Bonjour "},
                          {"$1Bonjour \xE0 la ligne tout le monde", "Avant Bonjour\rtout le monde "},
                          {"$1Bonjour \xE0 la ligne tous", "Avant Bonjour\rtous "},
                          {"$1Bonjour \xE0 la ligne tous annuler", "Avant Bonjour\r "}};
    for (const Poll& poll : polls) {
        const PollHandOver p = PlanPollHandOver(state, poll.pasted, 0);
        InsertIntoEditor(view, p.newText, p.step.deleteCount, p.step.fromIndex);
        EXPECT_EQ(view.GetText(), poll.text) << poll.pasted;
    }
}

} // namespace
