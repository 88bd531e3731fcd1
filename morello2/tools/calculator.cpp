// The speaking calculator: the expression evaluator, the numbers and operators it says in French, and its keypad
// window with the memory, the "say again" key and the copy of each calculation into the editor.
#include "morello2/tools/calculator.h"

#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/numbers_in_words.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_windows.h"
#include "platform/richedit/rich_edit.h"
#include "platform/speech/speech_engine.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsOperatorChar(char c) {
    return c == '+' || c == '-' || c == 'x' || c == '*' || c == '/';
}

// "+" and "-" are missing on purpose: the number scanner in EvaluateLevel judges them itself,
// since in "1e-5" the "-" belongs to the number and in "3-2" it ends it.
bool EndsNumber(char c) {
    return c == 'x' || c == '*' || c == '/' || c == '^' || c == ',' || c == '(' || c == ')' || c == ' ' || c == '\t';
}

// The value stays 0; callers add divisionByZero or errorText when they know the cause.
CalcResult Failure() {
    CalcResult result;
    result.error = true;
    return result;
}

// One level of the expression (the text between a pair of parentheses, or the whole text).
CalcResult EvaluateLevel(std::string_view text, int depth) {
    // The whole text is depth 0, so thirty nested pairs of parentheses are evaluated and the
    // thirty-first fails. The bound also limits the recursion.
    if (depth > kCalcMaxDepth) return Failure();
    if (!text.empty() && (text[0] == '*' || text[0] == '/' || text[0] == 'x')) return Failure();
    // The two counts tell the state of the reading: one value more than operators means an operand
    // is complete, equal counts mean an operand is awaited. The tests on "+", "-" and "^" and the
    // final check rest on this.
    std::vector<double> values;
    std::vector<char> operators;
    char pending = 0;
    bool negate = false;
    double powerBase = 0;
    // Takes a finished operand, from a number or a parenthesis. The sign is applied before the
    // power, so "2^-3" is 2 to the power -3, 0.125, and "-2^2" is 4. Returns false once the level
    // holds too many values.
    const auto push = [&](double value) {
        if (negate) {
            value = -value;
            negate = false;
        }
        if (pending == '^') {
            value = std::pow(powerBase, value);
            pending = 0;
        }
        values.push_back(value);
        return values.size() <= kCalcMaxValues;
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '(') {
            // Finds the parenthesis that closes this one by counting nesting. In "2x(3+4)" i is 2
            // and j stops at 6, so the inner text is "3+4" and reading resumes at 7.
            // EvaluateExpression compares only the counts, so "1)(2" gets as far as this function
            // and fails here.
            int nesting = 1;
            size_t j = i + 1;
            for (; j < text.size(); ++j) {
                if (text[j] == '(') ++nesting;
                if (text[j] == ')' && --nesting == 0) break;
            }
            if (j >= text.size()) return Failure();
            CalcResult inner = EvaluateLevel(text.substr(i + 1, j - i - 1), depth + 1);
            // The inner result is returned whole, so divisionByZero reaches the outermost caller.
            if (inner.error) return inner;
            if (values.size() >= operators.size() + 2) operators.push_back('+');
            if (!push(inner.value)) return Failure();
            i = j + 1;
        } else if (c == ')') {
            return Failure(); // closes no parenthesis read before it
        } else if (c == '*' || c == 'x' || c == '/') {
            if (values.empty()) return Failure();
            // A missing operand is not noticed here: "2**3" stores two operators for two values,
            // and the count check after the loop rejects it.
            operators.push_back(c);
            pending = c;
            ++i;
        } else if (c == '+' || c == '-') {
            // Just after a complete operand this is an operator, otherwise a sign. In "2x-3" the
            // "x" has already evened the counts, so "-" only sets negate, and 3 is stored as -3.
            if (values.size() == operators.size() + 1) {
                operators.push_back(c);
                pending = c;
            } else {
                negate = c == '-';
            }
            ++i;
        } else if (c == '^') {
            // The base is taken back off the list and push puts the power in its place, so no "^"
            // enters operators. "2^3^2" becomes 8, then 8^2 = 64, which gives the grouping to the
            // left. Removing the base also evens the counts, so a "-" after "^" is read as a sign.
            if (values.empty() || values.size() != operators.size() + 1) return Failure();
            powerBase = values.back();
            values.pop_back();
            pending = '^';
            ++i;
        } else {
            size_t j = i;
            // A "+" or "-" stays in the number only right after an "e" or "E" of that same number;
            // j > i keeps the look back inside it.
            while (j < text.size() && !EndsNumber(text[j]) &&
                   !((text[j] == '+' || text[j] == '-') && !(j > i && (text[j - 1] == 'E' || text[j - 1] == 'e'))))
                ++j;
            const std::string number(text.substr(i, j - i));
            char* end = nullptr;
            // strtod follows the C locale, so decimals need one whose decimal mark is a point.
            // FormatCalcNumber relies on the same.
            const double value = std::strtod(number.c_str(), &end);
            // strtod must use up the whole piece, so "1.2.3" and "12abc" fail. The empty test is
            // needed for a character such as ",", which ends a number before it starts: strtod
            // would report a full match and i would not advance.
            if (number.empty() || end != number.c_str() + number.size()) return Failure();
            if (!push(value)) return Failure();
            i = j;
        }
    }
    if (pending == '^' || negate) return Failure(); // a power or a sign without its number
    // A blank text counts as 0, and so does an empty pair of parentheses, which arrives here
    // through the recursion.
    if (values.empty() && operators.empty()) return CalcResult{};
    // Catches what the loop let through: "2+", "1 2" and "2(3)" all leave the counts out of step.
    if (values.size() != operators.size() + 1) return Failure();
    // Multiplications and divisions first, left to right.
    std::vector<double> terms{values[0]};
    std::vector<char> additions;
    // Products are folded into the last term, while "+" and "-" open a new one. For "8-6/2x3" the
    // terms go from 8, 6 to 8, 3 to 8, 9, and the second pass gives 8-9 = -1.
    for (size_t k = 0; k < operators.size(); ++k) {
        const char op = operators[k];
        const double b = values[k + 1];
        if (op == '*' || op == 'x' || op == '/') {
            // Tested before ApplyOperator, which would return 0 for this division and hide the
            // error.
            if (op == '/' && b == 0) {
                CalcResult result = Failure();
                result.divisionByZero = true;
                return result;
            }
            terms.back() = ApplyOperator(terms.back(), b, op);
        } else {
            additions.push_back(op);
            terms.push_back(b);
        }
    }
    double total = terms[0];
    for (size_t k = 0; k < additions.size(); ++k)
        total = ApplyOperator(total, terms[k + 1], additions[k]);
    CalcResult result;
    result.value = total;
    // Overflow such as 1e308x10 and undefined powers such as (-8)^0.5 end here. Inner levels make
    // the same test, so no infinity leaves a parenthesis.
    if (!std::isfinite(total)) return Failure();
    return result;
}

// The search resumes after the inserted text, so a replacement is never searched again. The text
// to find must not be empty, as an empty one would match without end.
std::string ReplaceAll(std::string text, std::string_view find, std::string_view by) {
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + by.size()))
        text.replace(at, find.size(), by);
    return text;
}

} // namespace

int CountChar(std::string_view text, char c) {
    int count = 0;
    for (char t : text)
        if (t == c) ++count;
    return count;
}

double ApplyOperator(double a, double b, char op) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
    case 'x':
        return a * b;
    case '/':
        return b == 0 ? 0 : a / b;
    case '^':
        return std::pow(a, b);
    default:
        return a;
    }
}

CalcResult EvaluateExpression(std::string_view text) {
    if (text.size() > kCalcMaxExpression) return Failure();
    // Only the counts are compared; wrong order is left to EvaluateLevel, which gives no
    // errorText.
    if (CountChar(text, ')') != CountChar(text, '(')) {
        CalcResult result = Failure();
        result.errorText = "Uncorrect Number Of Parenthesis";
        return result;
    }
    return EvaluateLevel(text, 0);
}

// Walks back from the end until a character that cannot belong to a number. A text ending in an
// operator or a parenthesis gives an empty string.
std::string LastNumberText(std::string_view expression) {
    std::string taken;
    size_t i = expression.size();
    while (i > 0) {
        const char c = expression[i - 1];
        if (IsDigit(c) || c == ' ')
            taken.insert(taken.begin(), c);
        else if (c == '.')
            taken.insert(taken.begin(), ',');
        else {
            // A sign is kept only as the first character of the expression; elsewhere it may be an
            // operator, so "2-7" gives "7".
            if ((c == '+' || c == '-') && i - 1 == 0) taken.insert(taken.begin(), c);
            break;
        }
        --i;
    }
    return taken;
}

std::string FormatCalcNumber(double value) {
    // The largest double has 309 digits before the point; with a sign, the point, six decimals and
    // the end mark that makes 318 characters.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value + 0.0); // + 0.0 turns -0 into 0
    std::string shown = text;
    // Zeros are cut only behind a point: "2.500000" becomes "2.5" and "100.000000" becomes "100",
    // not "1".
    if (shown.find('.') != std::string::npos) {
        while (!shown.empty() && shown.back() == '0')
            shown.pop_back();
        if (!shown.empty() && shown.back() == '.') shown.pop_back();
    }
    // A tiny negative value such as -0.0000001 prints as "-0.000000" and is cut down to "-0".
    if (shown == "-0") shown = "0";
    return shown;
}

void SpeakText(const std::string& text1252) {
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice || text1252.empty()) return;
    // Short texts of the tools are not followed in the editor.
    g_speechEventSource = 1;
    voice->Speak(BuildSpokenText(text1252, g_numberingCountry, g_ignoredCharacters), platform::speech::kSpeakAsync);
}

// ---- the window ----

namespace {

constexpr int kBitmapCopyOn = 308, kBitmapCopyOff = 311, kBitmapSpeechOn = 304, kBitmapSpeechOff = 305;
const platform::ColorRef kOperatorGreen = platform::Rgb(0, 165, 0);
const platform::ColorRef kResultBlue = platform::Rgb(0, 0, 250);

} // namespace

CCalc2::CCalc2(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    // Every key, from the first digit to the speech toggle.
    OnRange(platform::ui::Notify::Clicked, calcid::kFirstDigit, calcid::kSpeechToggle, [this](int id) { OnKey(id); });
    // Closing only hides the window, so the expression, the memory and the toggles are still there
    // when it is shown again.
    On(platform::ui::Notify::Clicked, calcid::kClose, [this] { hide(); });
    On(platform::ui::Notify::Clicked, calcid::kMinimise, [this] { showMinimized(); });
    // A press on the body moves the window, as its caption does.
    SetMovedByAnySpot(true);
}

void CCalc2::OnInitDialog() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(200, 208, 222));
    setPalette(colours);
    setAutoFillBackground(true);
    setWindowFlag(Qt::Tool, true);
    SetStayOnTop(true);
    // The two lines are one line high each, in large letters.
    for (int id : {calcid::kExpressionLine, calcid::kResultLine})
        if (auto* line = ControlAs<platform::RichEdit>(id)) {
            platform::CharFormat large = line->GetDefaultCharFormat();
            large.mask |= platform::kCfmSize | platform::kCfmFace | platform::kCfmBold;
            // The height is in twentieths of a point: 320 is 16 points, the size measured below
            // for the fixed height. The two must change together.
            large.height = 16 * 20;
            large.faceName = "DejaVu Sans";
            large.effects |= platform::kCfeBold;
            line->SetDefaultCharFormat(large);
            line->setLineWrapMode(QTextEdit::NoWrap);
            line->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            line->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            line->setFixedHeight(QFontMetrics(QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold)).height() + 12);
        }
    adjustSize();
    ShowExpression();
}

void CCalc2::OnKey(int id) {
    GetActiveEditView(); // a calculation written into the editor needs a document
    // The first key after "=" starts a new expression, except erase and the keys from kEquals to
    // kSpeechToggle. lastResult is left alone here because OnOperator still needs it to go on from
    // the result.
    if (resultShown == 1 && id != calcid::kErase && (id < calcid::kEquals || id > calcid::kSpeechToggle)) {
        resultShown = 0;
        expression.clear();
        SetText1252(calcid::kResultLine, "");
    }
    if (id >= calcid::kFirstDigit && id <= calcid::kFirstDigit + 9) {
        // Relies on the ten digit keys having consecutive ids in the order 0 to 9.
        if (!Full()) expression += char('0' + (id - calcid::kFirstDigit));
        lastResult = 0;
    } else if (id == calcid::kPoint) {
        if (!Full()) expression += '.';
        lastResult = 0;
    } else if (id == calcid::kPlus) {
        OnOperator("plusse ", "+");
    } else if (id == calcid::kMinus) {
        OnOperator("moins", "-");
    } else if (id == calcid::kMultiply) {
        OnOperator("multipli\xE9 par", "x");
    } else if (id == calcid::kDivide) {
        OnOperator("divis\xE9 par", "/");
    } else if (id == calcid::kChangeSign) {
        lastResult = 0;
        OnChangeSign();
    } else if (id == calcid::kParenthesis) {
        const char last = expression.empty() ? 0 : expression.back();
        // One key serves both ways: it opens where an operand is awaited and closes elsewhere.
        // "2x" becomes "2x(" and "2x(3" becomes "2x(3)".
        if (!Full()) expression += (expression.empty() || last == '(' || IsOperatorChar(last)) ? '(' : ')';
        lastResult = 0;
    } else if (id == calcid::kErase) {
        if (!expression.empty()) expression.pop_back();
        lastResult = 0;
        // Erasing after "=" goes back to editing: "12+3" becomes "12+", and with resultShown at 0
        // the next digit is appended instead of starting afresh.
        resultShown = 0;
    } else if (id == calcid::kClear) {
        expression.clear();
        SetText1252(calcid::kResultLine, "");
        lastResult = 0;
    } else if (id == calcid::kEquals) {
        OnEquals();
    } else if (id == calcid::kMemoryClear) {
        memory = 0;
    } else if (id == calcid::kMemoryRecall) {
        const std::string recalled = FormatCalcNumber(memory);
        // The recalled number goes in whole or not at all, so a cut number can never be calculated
        // with.
        if (expression.size() + recalled.size() <= kCalcMaxExpression) expression += recalled;
        if (speechOn) SpeakText(recalled);
    } else if (id == calcid::kMemoryMinus) {
        // Both memory keys use the last result, not the number being typed. After 2+3= they count
        // 5; once a digit is pressed lastResult is 0 and the memory keeps its value.
        memory = memory - lastResult;
    } else if (id == calcid::kMemoryPlus) {
        memory = lastResult + memory;
    } else if (id == calcid::kSayAgain) {
        if (speechOn) SpeakText(calcSentence);
    } else if (id == calcid::kCopyToggle) {
        copyToEditor = copyToEditor ? 0 : 1;
        SetPicture(calcid::kCopyToggle, copyToEditor ? kBitmapCopyOn : kBitmapCopyOff);
    } else if (id == calcid::kSpeechToggle) {
        speechOn = speechOn ? 0 : 1;
        SetPicture(calcid::kSpeechToggle, speechOn ? kBitmapSpeechOn : kBitmapSpeechOff);
    }
    ShowExpression();
}

void CCalc2::OnOperator(const char* word, const char* symbol) {
    // After 2+3= the "x" key gives "5x". lastResult stays set until a key such as a digit clears
    // it, so a "+" pressed straight afterwards starts again from "5" and gives "5+".
    if (lastResult != 0) expression = resultText; // the calculation goes on from the last result
    if (Full()) return;
    // Taken before the symbol is added, because LastNumberText finds nothing in a text that ends
    // with an operator.
    const std::string spoken = LastNumberText(expression) + word;
    expression += symbol;
    if (speechOn) SpeakText(spoken);
}

void CCalc2::OnChangeSign() {
    // An empty expression has no number to change.
    if (expression.empty() || Full()) return;
    const char last = expression.back();
    // With no number typed yet, the sign is opened in a parenthesis: "2x" becomes "2x(-", to be
    // closed later with the parenthesis key.
    if (IsOperatorChar(last)) {
        expression += "(-";
        if (speechOn) {
            if (platform::speech::SpeechEngine* voice = platform::speech::Engine()) {
                g_speechEventSource = 1;
                voice->Speak("moins", platform::speech::kSpeakAsync);
            }
        }
        return;
    }
    // Finds the character just before the last number, which decides how the sign changes: "7"
    // becomes "-7", "-7" becomes "7", "2-7" becomes "2+7", "2+7" becomes "2-7" and "2x7" becomes
    // "2x-7".
    size_t m = std::string::npos;
    for (size_t k = expression.size(); k > 0; --k) {
        const char c = expression[k - 1];
        if (!IsDigit(c) && c != '.' && c != ' ') {
            m = k - 1;
            break;
        }
    }
    if (m == std::string::npos)
        expression.insert(expression.begin(), '-');
    else if (m == 0)
        expression.erase(0, 1);
    else if (expression[m] == '-')
        expression[m] = '+';
    else if (expression[m] == '+')
        expression[m] = '-';
    else
        expression.insert(m + 1, 1, '-');
}

void CCalc2::OnEquals() {
    resultShown = 1;
    const std::string shown = Text1252(calcid::kExpressionLine);
    const CalcResult result = EvaluateExpression(shown);
    errorText = result.errorText;
    std::string spokenResult;
    if (result.error) {
        // No number stands for a calculation that cannot be done: the line and the voice say so.
        lastResult = 0;
        // Cleared together with lastResult, so the next operator cannot go on from an older
        // result.
        resultText.clear();
        SetText1252(calcid::kResultLine, kErrorShown);
        spokenResult = result.divisionByZero ? kDivisionByZeroSpoken : kErrorSpoken;
    } else {
        lastResult = result.value;
        resultText = FormatCalcNumber(result.value);
        SetText1252(calcid::kResultLine, " = " + resultText);
        spokenResult = ReplaceAll(ReplaceAll("= " + resultText, ".", " virgule "), "-", " moins ");
    }
    // The passes below also run over spokenResult, but leave its words unchanged because none of
    // them contains a replaced symbol. "2x3.5" ends as "2 multipli\xE9 par 3 virgule 5= 7".
    std::string sentence = expression + spokenResult;
    sentence = ReplaceAll(sentence, "+", " plusse ");
    sentence = ReplaceAll(sentence, "-", " moins ");
    sentence = ReplaceAll(sentence, "*", " multipli\xE9 par ");
    sentence = ReplaceAll(sentence, "x", " multipli\xE9 par ");
    sentence = ReplaceAll(sentence, "/", " divis\xE9 par ");
    calcSentence = ReplaceAll(sentence, ".", " virgule ");
    if (speechOn) {
        // Only the last operand and the result are spoken: the earlier operands were said with
        // their operators as those keys were pressed.
        SpeakText(LastNumberText(expression));
        SpeakText(spokenResult);
    }
    // Comes last because the copy reads both lines from the window, and the result line must
    // already hold the new result.
    if (copyToEditor) CopyCalculationToEditor();
}

void CCalc2::CopyCalculationToEditor() {
    CMorello2View* view = GetActiveEditView();
    if (!view) return;
    std::string line;
    // Operators and parentheses get a blank on each side, so "12+3.5" is written as "12 + 3.5",
    // and the result line adds " = 15.5".
    for (char c : Text1252(calcid::kExpressionLine)) {
        if (c == '=' || c == ')' || c == '(' || IsOperatorChar(c))
            line += std::string(" ") + c + " ";
        else
            line += c;
    }
    line += Text1252(calcid::kResultLine);
    const int end = view->GetTextLength();
    view->SetSel(end, end);
    view->ReplaceSel("\n\n");
    // Measured after the line breaks are in, so it marks the start of the calculation itself; the
    // caret is put back there once the line is written.
    const int start = view->GetTextLength();
    view->ReplaceSel(line);
    view->SetSel(start, start);
}

void CCalc2::ShowExpression() {
    SetText1252(calcid::kExpressionLine, expression);
    if (auto* line = ControlAs<platform::RichEdit>(calcid::kExpressionLine)) {
        platform::CharFormat plain = line->GetDefaultCharFormat();
        plain.mask |= platform::kCfmColor;
        // The automatic colour has to be switched off, or it would take precedence over textColor.
        plain.effects &= ~platform::kCfeAutoColor;
        plain.textColor = platform::Rgb(0, 0, 0);
        // The whole line is made black first, then the operators are coloured over it; the other
        // order would wipe out the green.
        line->SetCharFormatRange(0, line->GetTextLength(), plain);
        platform::CharFormat green = plain;
        green.textColor = kOperatorGreen;
        // The keys enter only single-byte characters, so an index in the string is also a position
        // in the line.
        for (size_t k = 0; k < expression.size(); ++k)
            if (IsOperatorChar(expression[k])) line->SetCharFormatRange(int(k), int(k) + 1, green);
        line->SetSel(int(expression.size()), int(expression.size()));
    }
    if (auto* result = ControlAs<platform::RichEdit>(calcid::kResultLine)) {
        platform::CharFormat blue = result->GetDefaultCharFormat();
        blue.mask |= platform::kCfmColor;
        blue.textColor = kResultBlue;
        blue.effects &= ~platform::kCfeAutoColor;
        // The default format is set as well as the range, since the result line may be empty and a
        // range alone would then colour nothing.
        result->SetDefaultCharFormat(blue);
        result->SetCharFormatRange(0, result->GetTextLength(), blue);
    }
}
