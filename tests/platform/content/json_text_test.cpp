#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/json_text.h"

namespace tumble {
namespace {

std::string Nested(size_t levels, std::string_view inner = "") {
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

std::string Repeat(std::string_view token, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += token;
    return out;
}

TEST(JsonText, RefusalsNameTheFileThePlaceAndTheReason) {
    struct Case {
        std::string text;
        std::string location;
        std::string message;
    };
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

TEST(JsonText, TextAtTheLimitsReadsAsTheLibraryWouldReadIt) {
    const std::string deepest = Nested(kMaxJsonDepth, "1");
    EXPECT_EQ(ParseJsonText(deepest, "deep"), Json::parse(deepest));
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "[\"" + std::string(1000, '[') + "\\\"[\"]";
    EXPECT_EQ(ParseJsonText(quoted, "quoted"), Json::parse(quoted));
    const std::string numbers =
        R"({"big": 18446744073709551615, "low": -9223372036854775808, "max": 1.7976931348623157e308,
            "tiny": 5e-324, "same": 1, "same": 2, "text": "\u00e9\ud83d\ude00"})";
    const Json read = ParseJsonText(numbers, "numbers");
    EXPECT_EQ(read, Json::parse(numbers));
    EXPECT_EQ(read["big"].get<uint64_t>(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(read["low"].get<int64_t>(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(read["same"], 2);  // the last of repeated members, as the library keeps it
    // Members keep their order, long names and objects inside objects included.
    const std::string members =
        R"({"a member name longer than a short string": {"inner": [1, {"x": 2}], "after": {}}, "b": 3,
            "a": [[], {}], "a member name longer than a short string": {"again": true}})";
    const Json ordered = ParseJsonText(members, "members");
    EXPECT_EQ(ordered, Json::parse(members));
    EXPECT_EQ(ordered.dump(), Json::parse(members).dump());
}

TEST(JsonText, AFileIsReadWholeOrRefusedAsUnreadable) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumble-json-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "big.json";
    Json big = Json::array();
    for (int i = 0; i < 5000; ++i)
        big.push_back(Json{{"index", i}, {"name", "entry " + std::to_string(i)}});
    std::ofstream(file, std::ios::binary) << big.dump(1);
    EXPECT_EQ(ReadJsonFile(file), big) << "a file larger than one read";
    std::ofstream(folder / "empty.json", std::ios::binary).flush();
    for (const std::filesystem::path& unreadable : {folder / "missing.json", folder}) {
        try {
            ReadJsonFile(unreadable);
            ADD_FAILURE() << unreadable << " was read";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), unreadable.string() + ": cannot be read");
        }
    }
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
