/*
 * Runs ExpressionEvaluator against one fixed queue record and a fixed clock. evaluate parses an
 * expression and computes a value, toText renders that value as it would print, printedText gives
 * empty text when evaluation fails, and validate reports the outcome through a user-interface
 * object. The cases cover field lookup, string functions, arithmetic, comparisons, IF, quoted
 * literals and FORMATNUMERIC. The error tests require LabelsError for malformed input and for
 * nesting that is too deep, while moderate nesting still evaluates.
 */
#include <gtest/gtest.h>

#include "core/ScriptedUserInterface.h"
#include "labels/ExpressionEvaluator.h"
#include "labels/LabelsError.h"

using namespace kq::labels;

namespace {

// HISCALL has trailing spaces, and the cases expect them gone both when it prints and when LENGTH
// counts it; MANAGER is empty so that the IF case takes its first branch.
QueueRecord record() {
    return queueRecordFromMap({{"HISCALL", "DL1ABC              "},
                               {"MYCALL", "OE3XYZ"},
                               {"A_DATE", "2024-03-15"},
                               {"A_BAND", "20m"},
                               {"NUMQSOS", "3"},
                               {"MANAGER", ""}});
}

// DATE and TIME in expressions come from these two functions, so the expected text does not depend
// on the real time.
ExprClock fixedClock() {
    return {[] { return std::string("15.03.2024"); }, [] { return std::string("12:34:56"); }};
}

TEST(Expression, EvaluatesAgainstTheQueueRecord) {
    struct Case {
        const char* expression;
        const char* printed;
    };
    // COPY takes a 1-based start and a count: COPY(A_DATE, 9, 10) asks for ten characters from the
    // ninth and gets the two that remain, and a start past the end gives empty text. The last case
    // shows that IF evaluates only the chosen branch, because 1 / 0 on its own is an error.
    const Case cases[] = {
        {"MYCALL+' confirms the following QSO(s):'", "OE3XYZ confirms the following QSO(s):"},
        {"HISCALL", "DL1ABC"},
        {"kqpqtable.hiscall + '/p'", "DL1ABC/p"},
        {"COPY(A_DATE, 1, 4)", "2024"},
        {"COPY(A_DATE, 9, 10)", "15"},
        {"COPY(A_DATE, 20, 1)", ""},
        {"UPPER('dl') + LOWER('ABC')", "DLabc"},
        {"PRETTY('hELLO wORLD')", "Hello world"},
        {"TRIM('  x  ') + '|'", "x|"},
        {"LENGTH(HISCALL)", "6"},
        {"STR(NUMQSOS * 2)", "6"},
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3.5"},
        {"-4 + 1", "-3"},
        {"INT(7 / 2)", "3"},
        {"IF(MANAGER = '', 'direct', 'via ' + MANAGER)", "direct"},
        {"IF(NUMQSOS > 1, 'QSOs', 'QSO')", "QSOs"},
        {"A_BAND <> '20m'", "False"},
        {"(1 < 2) AND NOT (2 <= 1) OR FALSE", "True"},
        {"'it''s'", "it's"},
        {"DATE + ' ' + TIME", "15.03.2024 12:34:56"},
        {"FORMATNUMERIC('0.00', 3.14159)", "3.14"},
        {"FORMATNUMERIC('#,##0', 1234567)", "1,234,567"},
        {"FORMATNUMERIC('000', 7)", "007"},
        {"IF(TRUE, 'a', 1 / 0)", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpressionEvaluator::toText(
                      ExpressionEvaluator::evaluate(c.expression, record(), fixedClock())),
                  c.printed)
            << c.expression;
}

TEST(Expression, BrokenExpressionsAreErrors) {
    // Each input is rejected: an empty expression, an unknown field or function, an unclosed quote
    // or parenthesis, a wrong argument count, text minus a number, a non-boolean IF condition, a
    // stray operator, and two values with nothing between them.
    for (const char* bad : {"", "NOFIELD", "'open", "COPY(HISCALL, 1)", "1 +", "(1", "1 / 0",
                            "UNKNOWN(1)", "HISCALL - 1", "IF(1, 'a', 'b')", "1 $ 2", "2 3"}) {
        EXPECT_THROW(ExpressionEvaluator::evaluate(bad, record()), LabelsError) << bad;
        // printedText turns the same failure into empty text instead of throwing.
        EXPECT_EQ(ExpressionEvaluator::printedText(bad, record()), "") << bad;
    }
}

TEST(Expression, DeepNestingIsRefusedNotACrash) {
    // 100000 parentheses, 100000 unary minus signs and a chain of 50001 terms must each raise
    // LabelsError rather than run out of stack, while fifty levels must still evaluate to 2.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_THROW(ExpressionEvaluator::evaluate(deep, record()), LabelsError);
    EXPECT_THROW(ExpressionEvaluator::evaluate(std::string(100000, '-') + "1", record()),
                 LabelsError);
    std::string chain = "1";
    for (int i = 0; i < 50000; ++i) chain += "+1";
    EXPECT_THROW(ExpressionEvaluator::evaluate(chain, record()), LabelsError);
    EXPECT_EQ(ExpressionEvaluator::printedText(std::string(50, '(') + "2" + std::string(50, ')'),
                                               record()),
              "2");
}

// validate returns whether the expression evaluates and shows exactly one message per call: on
// success, an information message with the result framed by CR LF lines; on failure, a warning.
TEST(Expression, ValidateShowsResultOrError) {
    kq::core::ScriptedUserInterface ui;
    EXPECT_TRUE(ExpressionEvaluator::validate("MYCALL + '!'", record(), ui));
    EXPECT_FALSE(ExpressionEvaluator::validate("MYCALL +", record(), ui));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Information);
    EXPECT_EQ(ui.shown[0].text, "Result:\r\n\r\n     OE3XYZ!\r\n\r\nNo Error in expression!");
    EXPECT_EQ(ui.shown[1].kind, kq::core::MessageKind::Warning);
    EXPECT_EQ(ui.shown[1].text, "Error in expression!");
}

}  // namespace
