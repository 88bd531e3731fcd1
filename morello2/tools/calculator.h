// The speaking calculator: its expression evaluator, the French words it speaks, and its keypad window.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/ui/dialog.h"

#include <string>
#include <string_view>

// ---- the evaluator ----

// The longest expression the calculator evaluates, and the most values one level of parentheses holds.
inline constexpr size_t kCalcMaxExpression = 255;
inline constexpr size_t kCalcMaxValues = 30;
// The deepest nesting of parentheses evaluated.
inline constexpr int kCalcMaxDepth = 30;

// The outcome of an evaluation: the value, or an error (then the value is 0).
struct CalcResult {
    double value = 0;
    bool error = false;
    bool divisionByZero = false;
    std::string errorText; // "Uncorrect Number Of Parenthesis" for unbalanced parentheses
};

// Evaluates a calculator expression: "^" binds tightest and groups to the left, then "x", "*" and "/" left to
// right, then "+" and "-"; a "+" or "-" that follows no value is a sign; parentheses nest. A malformed
// expression, a division by zero, a result that is not a finite number, an expression longer than
// kCalcMaxExpression, more than kCalcMaxValues values at one level or parentheses nested deeper than
// kCalcMaxDepth give an error. An empty text is 0.
CalcResult EvaluateExpression(std::string_view text);
// a op b for "+", "-", "*", "x", "/" (0 when b is 0: callers test it first) and "^"; a for any other.
double ApplyOperator(double a, double b, char op);
// The last number of an expression as it is read: its digits, blanks and points (a point read as a comma),
// with a sign at the very start. "12+3.5" gives "3,5"; "-7" gives "-7".
std::string LastNumberText(std::string_view expression);
// How many times the character occurs.
int CountChar(std::string_view text, char c);
// A value as the calculator shows it: six decimals, then trailing zeros and a bare point removed.
std::string FormatCalcNumber(double value);

// Speaks a text through the speech engine after cleaning it as every reading is, with the numbers in words in
// the Belgian and Swiss numberings; queued, never awaited. Nothing without an engine.
void SpeakText(const std::string& text1252);

// ---- the window ----

// The speaking calculator (dialog 108): a keypad of pictures that builds an expression, evaluates it on "=",
// shows and speaks operands, operators and results, and can write each calculation into the editor.
class CCalc2 : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = calcid::kDialog;
    // What the result line shows, and the calculator says, for a calculation it cannot do.
    static constexpr const char* kErrorShown = " = Erreur";
    static constexpr const char* kErrorSpoken = "= erreur";
    static constexpr const char* kDivisionByZeroSpoken = "= erreur, division par z\xE9ro";

    explicit CCalc2(QWidget* parent = nullptr);

    // A key of the range 300 to 328, as a click on its picture runs it (after the picture's flash).
    void OnKey(int id);

    std::string expression;   // the expression being typed
    std::string errorText;    // the evaluator's error text
    std::string resultText;   // the last result as text
    std::string calcSentence; // the last calculation in words, for the "say again" key
    int resultShown = 1;      // "=" has just been pressed
    double memory = 0;
    double lastResult = 0; // the value of the last "=", until most keys put it back to 0
    int copyToEditor = 0;  // "=" also writes the calculation into the editor
    int speechOn = 1;

protected:
    void OnInitDialog() override;

private:
    void OnOperator(const char* word, const char* symbol);
    void OnChangeSign();
    void OnEquals();
    void CopyCalculationToEditor();
    void ShowExpression();
    bool Full() const { return expression.size() >= kCalcMaxExpression; }
};
