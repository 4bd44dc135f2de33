/*
 * Pins, character by character, the text made from numbers, strings, enums, vectors and objects,
 * and the filling of placeholders such as {0:F2}. Most tests are tables: a loop makes the same
 * calls for each row, and SCOPED_TRACE names the row that fails. Two kinds of number text are kept
 * apart. TextForm gives a scalar the shortest digits that read back to the same value, while the
 * fixed-decimal calls round the exact binary value and send ties away from zero. Float rows go
 * through FormatFixed, a placeholder and, at two decimals, a vector's text, so the three paths
 * must agree.
 */
#include "platform/text/text_form.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tumble {

// The values leave a gap on purpose of the checks below: Bow is the second name but has the value
// 3, so a lookup by position would not find it. The fixed int32_t base makes a cast of an
// undeclared value such as 7 well defined.
enum class TextFormTestKind : int32_t { Sword = 0, Bow = 3 };
TUMBLE_ENUM(TextFormTestKind, Sword, Bow)

namespace {

// Leaves ToString as inherited, so its expected text, the bare name, comes from Object.
class NamedThing : public Object {
public:
    explicit NamedThing(std::string name) { SetName(std::move(name)); }
};

// Overrides ToString, so the text differs from the bare name and shows whether a call through a
// base pointer reaches the override.
class LabelledThing : public Object {
public:
    std::string ToString() const override { return "Labelled(" + std::string(Name()) + ")"; }
};

// A row holds the fewest digits that still pick out the same float: a third needs eight of them,
// 0.33333334, while 0.1f needs only one. Very large and very small values switch to an exponent of
// at least two digits, as in 1e-05, but 16777216 (2 to the 24th) stays plain.
TEST(TextForm, FloatsUseTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* expected;
    };
    // Negative zero keeps its sign, whereas NaN has one spelling whatever its sign bit.
    const std::vector<Case> cases = {
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e20f, "1e+20"},
        {1e-5f, "1e-05"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Comparing text rather than numbers is what makes the special rows work: NaN is unequal
        // to itself, and -0 equals 0 as a number.
        EXPECT_EQ(TextForm(c.value), c.expected);
    }
}

TEST(TextForm, DoublesUseTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* expected;
    };
    // The sum 0.1 + 0.2 needs 17 digits, because 0.3 would read back as a neighbouring double.
    // 5e-324 is the smallest positive double and still gets a single digit.
    const std::vector<Case> cases = {
        {1.0, "1"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {static_cast<double>(0.1f), "0.10000000149011612"},  // a float widened is not the decimal 0.1
        {-1234.5, "-1234.5"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string text = TextForm(c.value);
        EXPECT_EQ(text, c.expected);
        // NaN never compares equal, so reading it back would fail even with the right text; only
        // finite rows make the round trip.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value);
        }
    }
}

TEST(TextForm, ScalarsStringsAndEnumsHaveOneSpellingEach) {
    EXPECT_EQ(TextForm(true), "True");
    EXPECT_EQ(TextForm(false), "False");
    EXPECT_EQ(TextForm(int32_t{-42}), "-42");
    // This value is above the int32_t maximum, so a detour through a signed 32-bit integer would
    // print a negative number.
    EXPECT_EQ(TextForm(uint32_t{4000000000u}), "4000000000");
    // The lowest int64_t has no positive counterpart in its type, so code that negates first and
    // prints afterwards would overflow here.
    EXPECT_EQ(TextForm(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(TextForm(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    // Braces mean nothing to TextForm; only FormatComposite reads them as placeholders.
    EXPECT_EQ(TextForm(std::string_view("as is {0}")), "as is {0}");
    EXPECT_EQ(TextForm(std::string("text")), "text");
    EXPECT_EQ(TextForm("literal"), "literal");
    // A null C string reads as empty text, unlike a null object pointer, which reads "null".
    EXPECT_EQ(TextForm(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(TextForm(TextFormTestKind::Bow), "Bow");
    // A value with no declared name falls back to its number instead of failing.
    EXPECT_EQ(TextForm(static_cast<TextFormTestKind>(7)), "7");
}

TEST(TextForm, VectorsShowTwoDecimalsEach) {
    EXPECT_EQ(TextForm(Vector2(1, 2.5f)), "(1.00, 2.50)");
    // -0.125f is an exact tie and moves away from zero to -0.13, the same rule FormatFixed
    // follows.
    EXPECT_EQ(TextForm(Vector2(-0.125f, 1000)), "(-0.13, 1000.00)");
    EXPECT_EQ(TextForm(Vector3(0, -1.5f, 3.14159f)), "(0.00, -1.50, 3.14)");
    // 2.675f is really 2.67499995... and 0.005f 0.00499999988..., so neither rounds up; 0.375f is a true tie.
    EXPECT_EQ(TextForm(Vector3(2.675f, 0.005f, -9.999f)), "(2.67, 0.00, -10.00)");
    EXPECT_EQ(TextForm(Vector2(0.375f, -0.375f)), "(0.38, -0.38)");
}

TEST(TextForm, ObjectsUseTheirToStringAndNullReadsNull) {
    NamedThing sword("Sword");
    LabelledThing labelled;
    labelled.SetName("x");
    EXPECT_EQ(TextForm(sword), "Sword");
    EXPECT_EQ(TextForm(&sword), "Sword");
    // The static type is only Object here, so the expected label depends on virtual dispatch.
    EXPECT_EQ(TextForm(static_cast<const Object*>(&labelled)), "Labelled(x)");
    EXPECT_EQ(TextForm(&labelled), "Labelled(x)");
    EXPECT_EQ(TextForm(static_cast<const Object*>(nullptr)), "null");
    // A null pointer of a derived type must be caught before ToString is called, just like a null
    // Object pointer.
    EXPECT_EQ(TextForm(static_cast<const NamedThing*>(nullptr)), "null");
}

TEST(TextForm, FormatFixedRoundsTheExactValueHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Literals such as 1.005 are not ties at all, since the nearest double lies a little below,
    // and so they round down. Rows with nextafter sit one step inside a real tie to catch a
    // rounding that adds a small tolerance. A carry may lengthen the number (9.9951 becomes
    // 10.00), and a negative value that rounds to nothing keeps its sign (-0.001 becomes -0.00).
    const std::vector<Case> cases = {
        {0.125, 2, "0.13"},  // an exact tie goes away from zero (printf would give 0.12)
        {std::nextafter(0.125, 0.0), 2, "0.12"},
        {std::nextafter(-0.125, 0.0), 2, "-0.12"},
        {std::numeric_limits<double>::max(), 0,
         "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
         "1"
         "715404589535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758"
         "6"
         "850845513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618"
         "4"
         "124858368"},
        {-0.125, 2, "-0.13"},
        {0.375, 2, "0.38"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {3.5, 0, "4"},
        {1.005, 2, "1.00"},  // really 1.00499999999999989...
        {-1.005, 2, "-1.00"},
        {1.015, 2, "1.01"},  // really 1.01499999999999990...
        {1.025, 2, "1.02"},  // really 1.02499999999999991...
        {0.045, 2, "0.04"},  // really 0.04499999999999999833...
        {2.675, 2, "2.67"},
        {0.5, 2, "0.50"},
        {9.995, 2, "9.99"},  // really 9.99499999999999921...
        {9.9951, 2, "10.00"},
        {-99.96, 1, "-100.0"},
        {999.5, 0, "1000"},
        {0.0, 3, "0.000"},
        {7.0, 0, "7"},
        {123.456, 1, "123.5"},
        {-0.001, 2, "-0.00"},
        {1e-300, 2, "0.00"},
        {5e-324, 0, "0"},
        {1e20, 2, "100000000000000000000.00"},
        {0.1, 20, "0.10000000000000000555"},
        {0.25, 5, "0.25000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
        {std::numeric_limits<double>::infinity(), 2, "Infinity"},
        {-std::numeric_limits<double>::infinity(), 0, "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
        // Appended, the same text follows whatever the string held, a carry into a new digit included.
        std::string appended = "距离: ";
        AppendFixed(appended, c.value, c.decimals);
        EXPECT_EQ(appended, std::string("距离: ") + c.expected);
    }
    // A negative count of decimals is an error here, while FormatDigits accepts a negative width.
    EXPECT_THROW(FormatFixed(1.0, -1), std::invalid_argument);
    std::string kept = "kept";
    EXPECT_THROW(AppendFixed(kept, 1.0, -1), std::invalid_argument);
    // The refusal leaves the caller's string as it was, with no partial text appended.
    EXPECT_EQ(kept, "kept");
}

// Every fixed-decimal text of a float (FormatFixed, a "{0:F}" placeholder, a vector's text) rounds the
// float's exact value. The values sit at, just below or just above a tie; "was" marks the rows the composite
// path once got wrong by rounding the shortest text read back as a double.
TEST(TextForm, FixedDecimalsOfAFloatRoundItsExactValueOnEveryPath) {
    // An eighth is a power of two and therefore exact in binary, which makes it a true tie at two
    // decimals; its two neighbours are the closest floats that are not.
    const float tie = 0.125f;
    const float belowTie = std::nextafter(tie, 0.0f);  // 0.12499999254...
    const float aboveTie = std::nextafter(tie, 1.0f);  // 0.12500001490...
    // About 1.4013e-45: its first nonzero digit is the 45th decimal, so the row with 50 decimals
    // shows 44 zeros and then six digits.
    const float denormalMin = std::numeric_limits<float>::denorm_min();
    struct Case {
        float value;
        int decimals;
        const char* expected;
    };
    // Large rows test ties where floats are sparse: 8388607.5 is the last float below 2 to the
    // 23rd, beyond which no float has a fraction. 0.1f has exactly 27 decimals, so asking for 30
    // adds three zeros, and the maximum float prints all 39 of its digits.
    const std::vector<Case> cases = {
        {tie, 2, "0.13"},
        {belowTie, 2, "0.12"},
        {aboveTie, 2, "0.13"},
        {-tie, 2, "-0.13"},
        {-belowTie, 2, "-0.12"},
        {-aboveTie, 2, "-0.13"},
        {2.5f, 0, "3"},
        {std::nextafter(2.5f, 0.0f), 0, "2"},
        {-2.5f, 0, "-3"},
        {0.005f, 2, "0.00"},    // 0.00499999988..., was "0.01"
        {-0.005f, 2, "-0.00"},  // was "-0.01"
        {0.015f, 2, "0.01"},    // 0.01499999966...
        {0.025f, 2, "0.03"},    // 0.02500000037...
        {0.045f, 2, "0.05"},    // 0.04500000178..., was "0.04"
        {0.055f, 2, "0.05"},    // 0.05499999970..., was "0.06"
        {0.075f, 2, "0.08"},    // 0.07500000298..., was "0.07"
        {0.095f, 2, "0.09"},    // 0.09499999880..., was "0.10"
        {0.155f, 2, "0.16"},    // 0.15500000119..., was "0.15"
        {1.115f, 2, "1.12"},    // 1.11500000953..., was "1.11"
        {1.005f, 2, "1.00"},    // 1.00499999523...
        {10.005f, 2, "10.01"},  // 10.0050001144...
        {100.005f, 2, "100.00"},
        {4194304.5f, 0, "4194305"},
        {8388607.5f, 0, "8388608"},
        {std::numeric_limits<float>::max(), 2, "340282346638528859811704183484516925440.00"},
        {-std::numeric_limits<float>::max(), 0, "-340282346638528859811704183484516925440"},
        {0.0f, 2, "0.00"},
        {0.0f, 9, "0.000000000"},
        {-0.0f, 2, "-0.00"},
        {0.1f, 12, "0.100000001490"},
        {0.1f, 30, "0.100000001490116119384765625000"},
        {denormalMin, 50, "0.00000000000000000000000000000000000000000000140130"},
        {denormalMin, 2, "0.00"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "NaN"},
        {std::numeric_limits<float>::infinity(), 3, "Infinity"},
        {-std::numeric_limits<float>::infinity(), 0, "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected << " (F" << c.decimals << ")");
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
        const std::string placeholder = "{0:F" + std::to_string(c.decimals) + "}";
        // The float itself is passed, not its text. The text "0.005" read as a double lies just
        // above the tie and would give 0.01, while the float lies below it and gives 0.00.
        EXPECT_EQ(FormatComposite(placeholder, {c.value}), c.expected);
        // A vector's text has a fixed two decimals, so only the rows with that count can be
        // compared with it.
        if (c.decimals == 2) {
            const std::string text(c.expected);
            EXPECT_EQ(TextForm(Vector2(c.value, c.value)), "(" + text + ", " + text + ")");
        }
    }
}

// The width counts digits of the magnitude and is a minimum: -1 at width 2 becomes -01, and 123 at
// width 2 is not cut. A width of zero or less adds no padding.
TEST(TextForm, FormatDigitsPadsTheMagnitudeAndKeepsTheSignOutside) {
    struct Case {
        int64_t value;
        int digits;
        const char* expected;
    };
    // The lowest int64_t has 19 digits, so a width of 21 puts two zeros between the sign and the
    // number.
    const std::vector<Case> cases = {
        {-1, 2, "-01"},
        {5, 2, "05"},
        {123, 2, "123"},
        {0, 3, "000"},
        {0, 0, "0"},
        {42, 0, "42"},
        {-7, -3, "-7"},
        {7, 1, "7"},
        {std::numeric_limits<int64_t>::min(), 21, "-009223372036854775808"},
        {std::numeric_limits<int64_t>::max(), 1, "9223372036854775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatDigits(c.value, c.digits), c.expected);
    }
}

TEST(TextForm, FormatCompositeFillsPlaceholders) {
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    // Doubled braces are literal ones, read from left to right: in "{{{0}}}" the first two give
    // one brace, {0} takes the argument, and the last two give the closing brace, hence {x}. F
    // without a count means two decimals, D without a count means no padding, and the letters work
    // in either case. Arguments may go unused, be used twice or come as text that holds a number.
    // D also takes a float when its value is whole, as 3.0f is.
    const std::vector<Case> cases = {
        {"{0}-{1}", {"1", "2"}, "1-2"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"no placeholders", {}, "no placeholders"},
        {"", {}, ""},
        {"{0}", {""}, ""},
        {"HP {0:F2}", {"0.125"}, "HP 0.13"},
        {"{1:F2}", {"x", "3"}, "3.00"},
        {"{0:F0}/{0:F1}", {"2.5"}, "3/2.5"},
        {"{0:f3}", {"-1.0005"}, "-1.000"},  // the double's exact value is below the tie
        {"{0:F}", {"1"}, "1.00"},
        {"{0:F2}", {"1e+20"}, "100000000000000000000.00"},
        {"{0:F2}", {"NaN"}, "NaN"},
        {"{0:F1}", {"-Infinity"}, "-Infinity"},
        {"{0:D2}:{1:D2}", {"5", "-1"}, "05:-01"},
        {"{0:d3}", {"1234"}, "1234"},
        {"{0:D}", {"-8"}, "-8"},
        {"{{0}}", {}, "{0}"},
        {"{{{0}}}", {"x"}, "{x}"},
        {"}}{{", {}, "}{"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"{0}", {"{1}"}, "{1}"},  // arguments are not formatted again
        // An integer is exact however large; a double past 2^53 would have rounded these.
        {"{0:F2}", {std::numeric_limits<int64_t>::max()}, "9223372036854775807.00"},
        {"{0:F0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
        {"{0:F1}", {"-9007199254740993"}, "-9007199254740993.0"},
        {"{0:F2}", {"99999999999999999999"}, "100000000000000000000.00"},  // past 64 bits: read as a double
        {"{0:F2}/{0}", {0.005f}, "0.00/0.005"},
        {"{0:F2} {1:F2}", {0.155f, 0.155}, "0.16 0.15"},  // the float is above the tie, the double below
        {"{0:D2}", {3.0f}, "03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatComposite(c.format, c.arguments), c.expected);
    }
}

// Every row must throw std::invalid_argument with a message that names the problem. Only a part of
// the message is compared, so the wording around it can change.
TEST(TextForm, FormatCompositeRejectsBadPlaceholdersWithAClearMessage) {
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* messagePart;
    };
    // Positions count from zero: in "abc {0" the open brace is at 4. The index is plain digits,
    // with no sign, space or alignment part. F takes the spelling Infinity but not inf, and a
    // number past 64 bits is refused by D although F reads it as a double.
    const std::vector<Case> cases = {
        {"{2}", {"a", "b"}, "refers to argument 2 but there are only 2"},
        {"{0}", {}, "refers to argument 0 but there are only 0"},
        {"{1}", {"a"}, "refers to argument 1 but there is only 1"},
        {"{", {"a"}, "not closed"},
        {"abc {0", {"a"}, "position 4 is not closed"},
        {"}", {}, "unmatched '}'"},
        {"a } b", {}, "unmatched '}' at position 2"},
        {"{}", {"a"}, "\"{}\" has no valid index"},
        {"{x}", {"a"}, "\"{x}\" has no valid index"},
        {"{-1}", {"a"}, "has no valid index"},
        {"{ 0}", {"a"}, "has no valid index"},
        {"{0,5}", {"a"}, "has no valid index"},
        {"{99999999999999999999999}", {"a"}, "has no valid index"},
        {"{0:}", {"1"}, "has an empty format"},
        {"{0:X2}", {"1"}, "unknown format \"X2\""},
        {"{0:F2x}", {"1"}, "bad precision \"2x\""},
        {"{0:F-1}", {"1"}, "bad precision"},
        {"{0:F2}", {"abc"}, "argument \"abc\" is not a number"},
        {"{0:F2}", {"1.5x"}, "is not a number"},
        {"{0:F2}", {""}, "is not a number"},
        {"{0:F2}", {"inf"}, "is not a number"},
        {"{0:D2}", {"1.5"}, "argument \"1.5\" is not an integer"},
        {"{0:D2}", {"99999999999999999999"}, "is not an integer"},
        {"{0:D2}", {2.5f}, "argument \"2.5\" is not an integer"},
        {"{0:F2}", {true}, "argument \"True\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            FormatComposite(c.format, c.arguments);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.messagePart));
        }
    }
}

}  // namespace
}  // namespace tumble
