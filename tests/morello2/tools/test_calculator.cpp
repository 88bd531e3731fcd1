// The speaking calculator: the evaluator's precedence and errors, the numbers as they are said, and the keypad
// window's results, speech, sign change, memory and copy into the editor.
#include "frame_fixture.h"

#include "morello2/tools/calculator.h"
#include "morello2/tools/screen_tool_windows.h"

#include <cmath>

using namespace frametest;
using shelltest::WaitFor;

// Tests the calculator at two levels. The evaluator tests pass text straight to the calculation
// and formatting functions, with no window. The keypad tests feed key ids to the window the
// started application made, then read back its expression, its two lines and the texts the speech
// engine received. Those texts pile up within a test, so a test running several calculations looks
// at the last one.
TEST(CalculatorEvaluator, PrecedenceSignsAndParentheses) {
    struct Case {
        const char* text;
        double value;
    };
    // Powers group from the left: 2^3^2 is 8^2 = 64, not 2^9 = 512. A minus after an operator is a
    // sign, so 3--2 gives 5. An empty text is 0 without an error.
    const Case cases[] = {
        {"2+3x4", 14},   {"2+3*4", 14},    {"2^3^2", 64},  {"3--2", 5},          {"2.5+0.25", 2.75},
        {"(2+3)x4", 20}, {"-3x2", -6},     {"2x(-3)", -6}, {"10/4", 2.5},        {"3+(-4)", -1},
        {"2^-1", 0.5},   {"12-3-4", 5},    {"8/2/2", 2},   {" 1 + 2 ", 3},       {"", 0},
        {"-(2+3)", -5},  {"1.5e2+1", 151}, {"2x3^2", 18},  {"((1+1)x(2+2))", 8},
    };
    for (const Case& c : cases) {
        const CalcResult result = EvaluateExpression(c.text);
        EXPECT_FALSE(result.error) << c.text;
        EXPECT_DOUBLE_EQ(result.value, c.value) << c.text;
    }
}

TEST(CalculatorEvaluator, WhatCannotBeComputedIsAnErrorNotZero) {
    // "2)+(" has as many opening as closing parentheses, so counting them is not enough to refuse
    // it. "2(3)" shows that no multiplication is implied, and 10^400 is beyond the range of a
    // double.
    const char* malformed[] = {"x3", "/3", "-x3", "3+", "3x", "2)+(", "2(3)", "3^", "1+*2", "10^400", "3..4+1"};
    for (const char* text : malformed) {
        const CalcResult result = EvaluateExpression(text);
        EXPECT_TRUE(result.error) << text;
        // The value is 0 on failure too, so only the error flag tells a failure from a true zero.
        EXPECT_EQ(result.value, 0) << text;
    }
    // Division by zero has a flag of its own besides the error, because the window speaks a
    // different sentence for it.
    const CalcResult division = EvaluateExpression("7/0");
    EXPECT_TRUE(division.error);
    EXPECT_TRUE(division.divisionByZero);
    const CalcResult unbalanced = EvaluateExpression("((2)");
    EXPECT_TRUE(unbalanced.error);
    EXPECT_EQ(unbalanced.errorText, "Uncorrect Number Of Parenthesis");
}

TEST(CalculatorEvaluator, LimitsAreErrorsNotOverruns) {
    // The loop adds 29 times "+1" to the first "1", which makes thirty values. Their sum equals
    // their count, so a dropped value would show in the result.
    std::string thirty = "1", thirtyOne = "1";
    for (int k = 1; k < 30; ++k)
        thirty += "+1";
    thirtyOne = thirty + "+1";
    EXPECT_DOUBLE_EQ(EvaluateExpression(thirty).value, 30);
    EXPECT_TRUE(EvaluateExpression(thirtyOne).error);
    // Many values are fine when parentheses share them out.
    EXPECT_DOUBLE_EQ(EvaluateExpression("(" + thirty + ")+(" + thirty + ")").value, 60);
    // The limit on the text lies between 255 and 256 characters. 255 ones make about 1.1e254,
    // which a double still holds, so the length alone decides.
    EXPECT_TRUE(EvaluateExpression(std::string(256, '1')).error);
    EXPECT_FALSE(EvaluateExpression(std::string(255, '1')).error);
    std::string deep;
    for (int k = 0; k < 40; ++k)
        deep = "(" + deep + "1)";
    EXPECT_TRUE(EvaluateExpression(deep).error);
}

TEST(CalculatorEvaluator, NumbersAsShownAndSaid) {
    // Negative zero loses its sign, and 0.1 + 0.2, which is 0.30000000000000004 as a double, is
    // rounded to 0.3. Dropping useless decimals must not touch the zeros of 100.
    EXPECT_EQ(FormatCalcNumber(2.5), "2.5");
    EXPECT_EQ(FormatCalcNumber(7), "7");
    EXPECT_EQ(FormatCalcNumber(-0.0), "0");
    EXPECT_EQ(FormatCalcNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatCalcNumber(-12.125), "-12.125");
    EXPECT_EQ(FormatCalcNumber(100), "100");
    // The number is given for speech, with a decimal comma. A minus is kept only at the start of
    // the text: after an operator, as in 2x-4, it is left out. A text ending in an operator has no
    // last number.
    EXPECT_EQ(LastNumberText("12+3.5"), "3,5");
    EXPECT_EQ(LastNumberText("-7"), "-7");
    EXPECT_EQ(LastNumberText("3+"), "");
    EXPECT_EQ(LastNumberText("2x-4"), "4");
    EXPECT_EQ(LastNumberText(""), "");
    EXPECT_EQ(CountChar("(1+(2))", '('), 2);
    // Called directly, a division by zero gives a plain 0 with no error, and an unknown operator
    // returns the left operand.
    EXPECT_EQ(ApplyOperator(6, 0, '/'), 0);
    EXPECT_EQ(ApplyOperator(6, 2, '?'), 6);
}

class CalculatorTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Start());
        // The window exists only once the application has started, so it is fetched after Start.
        calc = CalculatorWindow;
        ASSERT_NE(calc, nullptr);
    }
    // Calls the key handler directly, so the effects can be checked at once, whereas a click on a
    // key picture has to be waited for.
    void Keys(std::initializer_list<int> keys) {
        for (int key : keys)
            calc->OnKey(key);
    }
    std::vector<std::string> Spoken() const { return SpokenTexts(*engine); }
    static constexpr int D0 = calcid::kFirstDigit;
    CCalc2* calc = nullptr;
};

TEST_F(CalculatorTest, ThreePlusFourIsShownAndSaid) {
    Keys({D0 + 3, calcid::kPlus, D0 + 4, calcid::kEquals});
    EXPECT_EQ(calc->Text1252(calcid::kResultLine), " = 7");
    EXPECT_EQ(calc->Text1252(calcid::kExpressionLine), "3+4");
    // The first number is said together with its operator when that is pressed; the second waits
    // for the equals key, just before the result.
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"3plusse ", "4", "= 7"}));
    EXPECT_EQ(calc->calcSentence, "3 plusse 4= 7");
    // The operator is green in the expression line, the result blue.
    auto* line = calc->ControlAs<platform::RichEdit>(calcid::kExpressionLine);
    EXPECT_EQ(line->GetCharFormatAt(1).textColor, platform::Rgb(0, 165, 0));
    EXPECT_NE(line->GetCharFormatAt(0).textColor, platform::Rgb(0, 165, 0));
    auto* result = calc->ControlAs<platform::RichEdit>(calcid::kResultLine);
    EXPECT_EQ(result->GetCharFormatAt(2).textColor, platform::Rgb(0, 0, 250));
    calc->OnKey(calcid::kSayAgain);
    EXPECT_EQ(Spoken().back(), "3 plusse 4= 7");
}

TEST_F(CalculatorTest, ResultsOfTheKeys) {
    struct Case {
        std::vector<int> keys;
        const char* shown;
        const char* spoken;
    };
    const Case cases[] = {
        {{D0 + 2, calcid::kPlus, D0 + 3, calcid::kMultiply, D0 + 4, calcid::kEquals}, " = 14", "= 14"},
        {{D0 + 2, calcid::kPoint, D0 + 5, calcid::kPlus, D0 + 0, calcid::kPoint, D0 + 2, D0 + 5, calcid::kEquals},
         " = 2.75",
         "= 2 virgule 75"},
        {{D0 + 3, calcid::kMinus, D0 + 5, calcid::kEquals}, " = -2", "=  moins 2"},
        {{D0 + 7, calcid::kDivide, D0 + 0, calcid::kEquals}, CCalc2::kErrorShown, CCalc2::kDivisionByZeroSpoken},
        {{calcid::kMinus, calcid::kMultiply, D0 + 3, calcid::kEquals}, CCalc2::kErrorShown, CCalc2::kErrorSpoken},
        {{D0 + 2, calcid::kParenthesis, calcid::kPlus, calcid::kParenthesis, calcid::kEquals},
         CCalc2::kErrorShown,
         CCalc2::kErrorSpoken},
    };
    for (const Case& c : cases) {
        // Without the clear, a case beginning with an operator would go on from a result left by
        // the one before.
        calc->OnKey(calcid::kClear);
        for (int key : c.keys)
            calc->OnKey(key);
        EXPECT_EQ(calc->Text1252(calcid::kResultLine), c.shown);
        EXPECT_EQ(Spoken().back(), c.spoken);
    }
    // An error leaves no result to go on from: the next operator starts a new expression.
    calc->OnKey(calcid::kPlus);
    EXPECT_EQ(calc->expression, "+");
}

TEST_F(CalculatorTest, AResultGoesOnWithAnOperatorAndADigitStartsAgain) {
    // The result 7 becomes the left operand, and the result line empties as soon as the operator
    // is typed.
    Keys({D0 + 3, calcid::kPlus, D0 + 4, calcid::kEquals, calcid::kPlus});
    EXPECT_EQ(calc->expression, "7+");
    EXPECT_EQ(calc->Text1252(calcid::kResultLine), "");
    // 7+1 gives 8, but a digit typed after a result replaces it instead of making 85.
    Keys({D0 + 1, calcid::kEquals, D0 + 5});
    EXPECT_EQ(calc->expression, "5");
    // The memory takes the result of an "=" pressed just before.
    Keys({calcid::kMultiply, D0 + 2, calcid::kEquals, calcid::kMemoryPlus, calcid::kClear, calcid::kMemoryRecall});
    EXPECT_EQ(calc->expression, "10");
    EXPECT_EQ(Spoken().back(), "10");
    // An emptied memory still recalls a number, 0, which is typed into the expression.
    Keys({calcid::kMemoryClear, calcid::kClear, calcid::kMemoryRecall});
    EXPECT_EQ(calc->expression, "0");
}

TEST_F(CalculatorTest, TheSignChange) {
    struct Case {
        const char* before;
        const char* after;
    };
    // After a plus or minus, the operator itself is swapped: 3+4 becomes 3-4. After a
    // multiplication the minus goes before the number, and after a dangling operator a parenthesis
    // is opened for it.
    const Case cases[] = {{"12", "-12"},   {"-12", "12"},  {"3+4", "3-4"},  {"3-4", "3+4"},
                          {"3x4", "3x-4"}, {"3+", "3+(-"}, {"3+(", "3+(-"}, {"", ""}};
    for (const Case& c : cases) {
        calc->expression = c.before;
        // The expression is set by hand here, so the mark of a shown result is cleared too; the
        // key must act on an expression still being typed.
        calc->resultShown = 0;
        calc->OnKey(calcid::kChangeSign);
        EXPECT_EQ(calc->expression, c.after) << c.before;
    }
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"moins"})); // the operator case only
}

TEST_F(CalculatorTest, SpeechOffAndTheLongestExpression) {
    calc->OnKey(calcid::kSpeechToggle);
    Keys({D0 + 3, calcid::kPlus, D0 + 4, calcid::kEquals});
    EXPECT_TRUE(Spoken().empty());
    calc->OnKey(calcid::kClear);
    // Goes twenty keys past the limit; the extra digits are dropped and the expression stays at
    // its full length. The operator below is refused in the same way.
    for (size_t k = 0; k < kCalcMaxExpression + 20; ++k)
        calc->OnKey(D0 + 1);
    EXPECT_EQ(calc->expression.size(), kCalcMaxExpression);
    calc->OnKey(calcid::kPlus);
    EXPECT_EQ(calc->expression.size(), kCalcMaxExpression);
}

TEST_F(CalculatorTest, WithTheCopyToggleTheCalculationGoesIntoTheEditor) {
    View()->SetText("Devoir");
    calc->OnKey(calcid::kCopyToggle);
    Keys({D0 + 3, calcid::kPlus, D0 + 4, calcid::kEquals});
    EXPECT_EQ(View()->GetText(), "Devoir\r\r3 + 4 = 7");
    int start = 0, end = 0;
    View()->GetSel(start, end);
    // "Devoir" and two returns take positions 0 to 7, so 8 is the first character of the copied
    // calculation.
    EXPECT_EQ(start, 8);
}

TEST_F(CalculatorTest, AClickOnAKeyPictureTypesIt) {
    Frame()->SendCommand(kIdCalculator);
    EXPECT_TRUE(calc->isVisible());
    calc->Click(D0 + 9);
    ASSERT_TRUE(WaitFor([&] { return calc->expression == "9"; }));
    EXPECT_EQ(calc->Text1252(calcid::kExpressionLine), "9");
    calc->Click(calcid::kClose);
    EXPECT_TRUE(WaitFor([&] { return !calc->isVisible(); }));
}
