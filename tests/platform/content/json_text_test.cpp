/*
 * Holds ParseJsonText to the behaviour of Json::parse: what the library reads must give the same
 * document, and what it refuses must be refused with its reason. What ParseJsonText adds is
 * checked against fixed texts: a ContentError with file, location and message, and a limit on
 * nesting. Nested and Repeat build the deep texts and their locations, and ExpectSameDocument
 * walks two documents side by side where plain equality is too lenient. The last test covers
 * ReadJsonFile with real files in a temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/json_text.h"

namespace tumble {
namespace {

// Nested(2, "1") gives "[[1]]"; with nothing inside, the innermost array is empty.
std::string Nested(size_t levels, std::string_view inner = "") {
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

// Repeat("/0", 2) gives "/0/0", the location of an array two levels below the root.
std::string Repeat(std::string_view token, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += token;
    return out;
}

// The three parts of the error are compared one by one, so a fault put into the wrong part shows.
TEST(JsonText, RefusalsNameTheFileThePlaceAndTheReason) {
    struct Case {
        std::string text;
        // A JSON Pointer to the value being read when the fault was met; an empty one means the
        // root. Within a name "~" is written "~0" and "/" is written "~1", so "a/b~" becomes
        // "a~1b~0".
        std::string location;
        std::string message;
    };
    // The root array is level 1 and has an empty location, so level 257, the first one refused,
    // lies 256 steps down: that is why the text repeats kMaxJsonDepth + 1 times and the location
    // only kMaxJsonDepth times. Objects count like arrays. The number of 400 nines is well formed
    // but above the largest double, about 1.8e308, so it is an overflow and not a syntax error.
    const Case cases[] = {
        {R"({"a": [1, 1e400]})", "/a/1",
         "is not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
        {"{\"a/b~\": [" + std::string(400, '9') + "]}", "/a~1b~0/0",
         "is not valid JSON ([json.exception.out_of_range.406] number overflow parsing '" +
             std::string(400, '9') + "')"},
        {R"({"a": {"b": [true, nul]}})", "/a/b/1",
         "is not valid JSON ([json.exception.parse_error.101] parse error at line 1, column 23: syntax error "
         "while parsing value - invalid literal; last read: '\"b\": [true, nul]')"},
        {R"({"a": 1, "b": 2 "c"})", "",
         "is not valid JSON ([json.exception.parse_error.101] parse error at line 1, column 19: syntax error "
         "while parsing object - unexpected string literal; expected '}')"},
        {"", "",
         "is not valid JSON ([json.exception.parse_error.101] parse error at line 1, column 1: syntax error "
         "while parsing value - unexpected end of input; expected '[', '{', or a literal)"},
        {Nested(kMaxJsonDepth + 1), Repeat("/0", kMaxJsonDepth),
         "nests arrays and objects deeper than the limit of 256 levels"},
        {Repeat(R"({"n": )", kMaxJsonDepth + 1) + "0" + std::string(kMaxJsonDepth + 1, '}'),
         Repeat("/n", kMaxJsonDepth), "nests arrays and objects deeper than the limit of 256 levels"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because the nested cases are far longer; the object one has 1800.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            ParseJsonText(c.text, "Data/Broken.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Data/Broken.json");
            EXPECT_EQ(e.Location(), c.location);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// The counterpart of the depth refusals above: exactly kMaxJsonDepth levels must still be read.
TEST(JsonText, TextAtTheLimitsReadsAsTheLibraryWouldReadIt) {
    const std::string deepest = Nested(kMaxJsonDepth, "1");
    EXPECT_EQ(ParseJsonText(deepest, "deep"), Json::parse(deepest));
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "[\"" + std::string(1000, '[') + "\\\"[\"]";
    // The string holds 1001 brackets, far over the limit if they were counted, and an escaped
    // quote that must not be taken for the end of the string.
    EXPECT_EQ(ParseJsonText(quoted, "quoted"), Json::parse(quoted));
    const std::string numbers =
        R"({"big": 18446744073709551615, "low": -9223372036854775808, "max": 1.7976931348623157e308,
            "tiny": 5e-324, "same": 1, "same": 2, "text": "\u00e9\ud83d\ude00"})";
    const Json read = ParseJsonText(numbers, "numbers");
    EXPECT_EQ(read, Json::parse(numbers));
    // Checked as integers because a double has 53 bits of precision: read through one,
    // 18446744073709551615 would become 18446744073709551616.
    EXPECT_EQ(read["big"].get<uint64_t>(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(read["low"].get<int64_t>(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(read["same"], 2);  // the last of repeated members, as the library keeps it
    // Members keep their order, long names and objects inside objects included.
    const std::string members =
        R"({"a member name longer than a short string": {"inner": [1, {"x": 2}], "after": {}}, "b": 3,
            "a": [[], {}], "a member name longer than a short string": {"again": true}})";
    const Json ordered = ParseJsonText(members, "members");
    EXPECT_EQ(ordered, Json::parse(members));
    // The dumped text also shows the order of members, and where a repeated name ends up.
    EXPECT_EQ(ordered.dump(), Json::parse(members).dump());
}

// The same document down to the kinds of its numbers (equality takes 1, 1u and 1.0 for one another).
void ExpectSameDocument(const Json& read, const Json& expected, const std::string& where = "") {
    // The type tells signed, unsigned and floating numbers apart, which equality does not. An
    // ASSERT only leaves the current call, so after a mismatch in one member the caller goes on to
    // the next.
    ASSERT_EQ(read.type(), expected.type()) << where;
    if (read.is_object()) {
        // Equal sizes are needed before the loop: it tests only the end of the first object, and
        // the second iterator would otherwise run past its own.
        ASSERT_EQ(read.size(), expected.size()) << where;
        auto b = expected.begin();
        for (auto a = read.begin(); a != read.end(); ++a, ++b) {
            // Members are compared in step, so a different order fails here even if the contents
            // agree.
            ASSERT_EQ(a.key(), b.key()) << where;
            ExpectSameDocument(a.value(), b.value(), where + "/" + a.key());
        }
    } else if (read.is_array()) {
        ASSERT_EQ(read.size(), expected.size()) << where;
        for (size_t i = 0; i < read.size(); ++i)
            ExpectSameDocument(read[i], expected[i], where + "/" + std::to_string(i));
    } else if (read.is_number_float()) {
        // -0.0 equals 0.0, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(read.get<double>()), std::signbit(expected.get<double>())) << where;
        EXPECT_EQ(read, expected) << where;
    } else {
        EXPECT_EQ(read, expected) << where;
    }
}

TEST(JsonText, EveryFormOfValueReadsAsTheLibraryReadsIt) {
    // The integers lie on both sides of the limits where the library changes the kind of number:
    // 9223372036854775808 no longer fits a signed 64-bit integer and is read as unsigned, while
    // 18446744073709551616 and -9223372036854775809 fit neither and become doubles.
    const std::string texts[] = {
        "0",
        "-0",
        "-0.0",
        "7",
        "-7",
        "1.5",
        "-2.25e-3",
        "1E5",
        "1e+5",
        "6.02214076e23",
        "0.1",
        "5e-324",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551615",
        "18446744073709551616",
        "123456789012345678901234567890",
        "1e-400",
        "true",
        "false",
        "null",
        "\"\"",
        " \t\r\n [ 1 , 2 ] \n",
        R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20AC \ud83d\ude00 \u0000 end")",
        "\"plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe4\xb8\xad\xe6\x96\x87 \xed\x9f\xbf "
        "\xf4\x8f\xbf\xbf\"",
        R"({"a": {"b": [{}, [], [[]], {"c": null}]}, "d": "e", "a": 3, "f": [1, 2.0, -3, "4"]})",
        R"({"x": 1, "y": {"x": 2, "x": [3], "z": {}}, "x": {"again": [true, false]}})",
        "\xef\xbb\xbf{\"after a byte-order mark\": 1}",
        // Long runs, read several bytes at a time, with what ends a run at every place within eight bytes.
        "\"0123456789abcdef\\\"0123456\\n789\xc3\xa9xyz01234567\xe4\xb8\xad\"",
        "{\"an indented member\":\n                [1,\n                 2],\t\r\n        \"b\":        3}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ExpectSameDocument(ParseJsonText(text, "case"), Json::parse(text));
    }
    // The length is given because a string built from the literal alone would stop at the NUL:
    // three characters, the NUL and three more make 7. The library takes a NUL between tokens as
    // the end of the text, so "[2]" is not an error.
    const std::string withNul("[1]\0[2]", 7);
    ExpectSameDocument(ParseJsonText(withNul, "nul"), Json::parse(withNul));
}

// Text the library refuses is refused with the library's own reason, however far a faster reading got.
TEST(JsonText, EveryFaultIsTheLibrarysFault) {
    // Covers faults in numbers, literals, punctuation, escapes, surrogate pairs and UTF-8, some of
    // them after a long run of plain characters. The literal with \x01 is split in two because the
    // hex escape would otherwise swallow the letters "def".
    const std::string texts[] = {
        "01",
        "1.",
        ".5",
        "1e",
        "-",
        "+1",
        "1.5e+",
        "NaN",
        "-Infinity",
        "tru",
        "nul",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a: 1}",
        "[1 2]",
        "\"open",
        "\"tab\there\"",
        "\"\\x\"",
        "\"\\u12g4\"",
        "\"\\ud83d\"",
        "\"\\ud83d\\u0041\"",
        "\"\\ude00\"",
        "\"\xc0\xaf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "\"\x80\"",
        "[1] [2]",
        "{\"a\": [1, 2}",
        "\xef\xbb{}",
        "\"0123456789abc\x01" "def\"",
        "\"0123456789abcdefgh\xff\"",
        "\"01234567\x1f\"",
        "\"0123456789abcdefg",
        "[1,        ]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string expected;
        try {
            // The expected reason is taken from the library at run time and not written out. A
            // text it accepts has no reason to compare with, so the case is reported and skipped.
            const Json read = Json::parse(text);
            ADD_FAILURE() << "the library reads " << read.dump();
            continue;
        } catch (const Json::exception& e) {
            expected = e.what();
        }
        try {
            ParseJsonText(text, "Data/Broken.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // The library's text must appear whole and unchanged within the fixed wrapping,
            // including its line and column.
            EXPECT_EQ(e.Message(), "is not valid JSON (" + expected + ")");
        }
    }
}

// Two kinds of failure are kept apart: a path whose bytes cannot be had, and bytes that are not
// JSON.
TEST(JsonText, AFileIsReadWholeOrRefusedAsUnreadable) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumble-json-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "big.json";
    Json big = Json::array();
    for (int i = 0; i < 5000; ++i)
        big.push_back(Json{{"index", i}, {"name", "entry " + std::to_string(i)}});
    // Indented by one, each entry takes at least 41 bytes, so the file has more than 200,000. The
    // temporary stream closes at the end of the statement, before the file is read back.
    std::ofstream(file, std::ios::binary) << big.dump(1);
    EXPECT_EQ(ReadJsonFile(file), big) << "a file larger than one read";
    std::ofstream(folder / "empty.json", std::ios::binary).flush();
    // The folder itself is tried too: on some systems a directory can be opened like a file and
    // fails only when read, so checking the opening alone would not be enough.
    for (const std::filesystem::path& unreadable : {folder / "missing.json", folder}) {
        try {
            ReadJsonFile(unreadable);
            ADD_FAILURE() << unreadable << " was read";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), unreadable.string() + ": cannot be read");
        }
    }
    // An empty file can be read, so the refusal has to come from the parser and not say "cannot be
    // read".
    try {
        ReadJsonFile(folder / "empty.json");
        ADD_FAILURE() << "an empty file was read";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("is not valid JSON"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tumble
