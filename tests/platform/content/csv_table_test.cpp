/*
 * Feeds small CSV texts to ParseCsv and checks the header, the rows and the exact wording of each
 * ContentError, then loads tables through ResourceCache. Most parser tests are tables of cases run
 * in a loop, each under a SCOPED_TRACE that tells which case failed. The loading tests use a
 * registered asset that refers to a table and holds a map keyed by an enumerator, so the same path
 * of type registry, cache and field reading is taken as for real content. Sources and files have
 * to be in place before LoadOrThrow is called, and the last test builds a directory tree of its
 * own for that.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/csv_table.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/content/test_types.h"
#include "platform/engine/engine.h"

namespace tumble {

// An asset with a table and a dictionary by enumerator, as content gives them.
class CsvTestAsset : public Asset {
public:
    // The JSON gives this as an object with an "asset" path; the cache resolves it to the table
    // loaded under that path.
    Ref<CsvTableAsset> table;
    // Keys may be given in JSON as an enumerator's name or as its number in quotes; both end up as
    // the same key here.
    std::map<testing::Mood, std::string> moods;
};

// The strings are the member names looked up in JSON and by FindField, so renaming one means
// changing the sources in the tests below as well. The registered type name is what "type" has to
// say.
TUMBLE_REGISTER(CsvTestAsset) {
    t.Base<Asset>().Field("table", &CsvTestAsset::table).Field("moods", &CsvTestAsset::moods);
}

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Turns the outcome into one string so that a case can be compared with EXPECT_EQ. Only
// ContentError is caught: another exception type escapes and fails the test. Text that parses
// gives "no error", which matches none of the expected messages.
std::string ErrorOf(std::string_view text) {
    try {
        ParseCsv(text, "T.csv");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

// Each case is compared cell by cell, so a byte-order mark left in the first column name or a CR
// left in a last cell would show as a difference.
TEST(CsvTable, ReadsQuotedCellsLineEndsAndTheByteOrderMark) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> header;
        // Data rows only: the header line is kept apart, and a text with nothing but a header
        // gives an empty list.
        Rows rows;
    };
    // Quoting decides what a separator means. In the doubled-quote case the cell runs from the
    // quote after "A," to the last quote, its comma is text and each pair of quotes gives one, so
    // the row has two cells. In the line-break case CRLF, CR and LF each become a single LF. An
    // empty line gives no row, but "A,," gives three cells, the last two empty.
    const std::vector<Case> cases = {
        {"LF, no line end at the end", "Key,Text\nA,x\nB,y", {"Key", "Text"}, {{"A", "x"}, {"B", "y"}}},
        {"CRLF and a byte-order mark", "\xEF\xBB\xBFKey,Text\r\nA,x\r\n", {"Key", "Text"}, {{"A", "x"}}},
        {"CR alone", "Key,Text\rA,x\r", {"Key", "Text"}, {{"A", "x"}}},
        {"a comma and doubled quotes inside quotes",
         "Key,Text\nA,\"one, \"\"two\"\"\"\n",
         {"Key", "Text"},
         {{"A", "one, \"two\""}}},
        {"line breaks inside quotes read as LF",
         "Key,Text\r\nA,\"one\r\ntwo\rthree\nfour\"\r\n",
         {"Key", "Text"},
         {{"A", "one\ntwo\nthree\nfour"}}},
        {"empty cells, quoted and not, and a trailing comma",
         "Key,Text,More\nA,,\nB,\"\",x\n",
         {"Key", "Text", "More"},
         {{"A", "", ""}, {"B", "", "x"}}},
        {"lines with nothing on them are skipped",
         "Key,Text\n\nA,x\r\n\r\n\nB,y\n\n",
         {"Key", "Text"},
         {{"A", "x"}, {"B", "y"}}},
        {"spaces are part of cells", "Key, Text\n A ,x \n", {"Key", " Text"}, {{" A ", "x "}}},
        {"a header alone", "Key,Text\n", {"Key", "Text"}, {}},
        {"UTF-8 of every length", "K\n\"é中😀\"\n", {"K"}, {{"é中😀"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsvTable table = ParseCsv(c.text, "T.csv");
        EXPECT_EQ(table.header, c.header);
        EXPECT_EQ(table.rows, c.rows);
        // The name passed in is kept as given, since later errors about the table are built from
        // it.
        EXPECT_EQ(table.file, "T.csv");
    }
}

// Whole messages are compared, because the place in them is what leads an author to the faulty
// cell. Rows and columns count from 1 and the header is row 1, so the first data row is row 2.
TEST(CsvTable, ErrorsNameTheFileTheRowAndTheColumn) {
    struct Case {
        std::string text;
        std::string error;
    };
    // A short row is reported at the first column without a cell: "1,2" under "a,b,c" gives column
    // 3 (c). A surplus cell has a number but no name, as the header has nothing for it; faults
    // within the header have no name either. The byte offset counts from 0: in "a,b\n" the line
    // end is byte 3, so 0xC3 is at offset 4. A text with only a byte-order mark and line ends
    // counts as empty.
    const std::vector<Case> cases = {
        {"", "T.csv: the table is empty: its first row names the columns"},
        {"\xEF\xBB\xBF\r\n\n", "T.csv: the table is empty: its first row names the columns"},
        {"a,b\n\"open,x\n",
         "T.csv: at row 2, column 1 (a): the quoted cell opened on line 2 is never closed"},
        {"a,b\nx\"y,z\n",
         "T.csv: at row 2, column 1 (a): a quote inside an unquoted cell on line 2 (quote the whole cell and "
         "write "
         "the quote twice)"},
        {"a,b\nx,\"y\"z\n",
         "T.csv: at row 2, column 2 (b): text after the closing quote on line 2 (a quote inside a quoted "
         "cell is "
         "written twice)"},
        {"a,b,c\n1,2\n", "T.csv: at row 2, column 3 (c): the row has 2 cells; the header names 3 columns"},
        {"a,b\n1,2\n1,2,3\n", "T.csv: at row 3, column 3: the row has 3 cells; the header names 2 columns"},
        {"a,b\n\xC3\x28,ok\n",
         "T.csv: at row 2, column 1 (a): invalid UTF-8 (the byte 0xC3 at offset 4, line 2)"},
        {"a,,c\n", "T.csv: at row 1, column 2: a column without a name"},
        {"a,b,a\n", "T.csv: at row 1, column 3: the column \"a\" is named twice"},
        {"\"a\nb\n", "T.csv: at row 1, column 1: the quoted cell opened on line 1 is never closed"},
        // Rows are records, lines are lines: a quoted line break makes them differ.
        {"a\n\"x\ny\"\n\"z",
         "T.csv: at row 3, column 1 (a): the quoted cell opened on line 4 is never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorOf(c.text), c.error);
    }
}

// UTF-8 has one valid form for each character. The three sequences ending in 0xAF would all decode
// to 0x2F, a slash, if overlong forms were let through.
TEST(CsvTable, RefusesEveryMalformedUtf8Sequence) {
    const std::vector<std::string> bad = {
        "\x80",              // a continuation byte alone
        "\xC0\xAF",          // overlong two bytes
        "\xE0\x80\xAF",      // overlong three bytes
        "\xF0\x80\x80\xAF",  // overlong four bytes
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // no such lead byte
        "\xE4\xBD",          // cut short by the end
        "\xE4\xBD,",         // cut short by a comma
    };
    // Each sequence is tried in an unquoted cell after an "x" and in a quoted cell of the second
    // column, so both ways of reading a cell have to check it. Only the start of the message is
    // compared, because the reported byte differs from case to case.
    for (const std::string& sequence : bad) {
        SCOPED_TRACE(::testing::PrintToString(sequence));
        EXPECT_NE(ErrorOf("a,b\nx" + sequence + "\n").find("T.csv: at row 2, column 1 (a): invalid UTF-8"),
                  std::string::npos);
        // Inside quotes too.
        EXPECT_NE(
            ErrorOf("a,b\n1,\"" + sequence + "\"\n").find("T.csv: at row 2, column 2 (b): invalid UTF-8"),
            std::string::npos);
    }
}

TEST(CsvTable, RequiredColumnsAreCheckedByExactName) {
    const CsvTable table = ParseCsv("Key,english\nA,x\n", "T.csv");
    // Indexes count from 0, unlike the columns in messages, and a name that differs only in case
    // gives npos.
    EXPECT_EQ(table.ColumnIndex("english"), 1u);
    EXPECT_EQ(table.ColumnIndex("English"), CsvTable::npos);
    EXPECT_NO_THROW(table.RequireColumns({"Key", "english"}));
    // Written as a try block and not EXPECT_THROW so that the message can be checked. A missing
    // column is placed at row 1, the header, with no column number.
    try {
        table.RequireColumns({"Key", "English"});
        ADD_FAILURE() << "a missing column was accepted";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "T.csv: at row 1: the table has no column \"English\"");
    }
    // Place takes indexes from 0 and adds the header line: data row 0 is row 2 of the file, and
    // column index 1 is column 2. Indexes beyond the table still give a place, only without a
    // column name, as 4 and 7 give row 6, column 8.
    EXPECT_EQ(table.Place(0, 1), "row 2, column 2 (english)");
    EXPECT_EQ(table.Place(4, 7), "row 6, column 8");
}

TEST(CsvTable, AnAssetRefersToATableAsToAnyAssetAndReadsDictionariesByEnumerator) {
    Engine engine;
    ResourceCache& resources = engine.Resources();
    // The table has to be known to the cache before the LoadOrThrow below, which follows the
    // reference to it.
    resources.RegisterAsset("Data/Words",
                            CsvTableAsset::FromText("Key,Text\nA,\"x, y\"\n", "Data/Words.csv"));
    resources.RegisterSource("Data/Asset", Json{{"type", "CsvTestAsset"},
                                                {"table", {{"asset", "Data/Words"}}},
                                                {"moods", {{"Angry", "red"}, {"0", "blue"}}}});
    // The cast gives null for an asset of another type, and the assertions after it stop the test
    // before a null pointer is used.
    auto* asset = dynamic_cast<CsvTestAsset*>(resources.LoadOrThrow("Data/Asset"));
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->table.get(), nullptr);
    // The same pointer, not an equal copy: the reference and a direct load share one table asset.
    EXPECT_EQ(asset->table.get(), resources.Load("Data/Words"));
    EXPECT_EQ(asset->table->table.file, "Data/Words.csv");
    EXPECT_EQ(asset->table->table.rows, (Rows{{"A", "x, y"}}));
    // The key "0" was read as Calm, whose value is 0.
    EXPECT_EQ(asset->moods, (std::map<testing::Mood, std::string>{{testing::Mood::Calm, "blue"},
                                                                  {testing::Mood::Angry, "red"}}));
    const TypeInfo& type = TypeRegistry::Of<CsvTestAsset>();
    // Writing gives names even where a number was read: "0" comes back as "Calm".
    EXPECT_EQ(type.FindField("moods")->write({nullptr, asset}), (Json{{"Calm", "blue"}, {"Angry", "red"}}));
}

// Keys are compared after conversion, so "Calm" and "0" collide although their texts differ.
// 99999999999 is more than 32 bits can hold and is refused, not cut down to some other enumerator.
TEST(CsvTable, DictionariesByEnumeratorRefuseUnknownRepeatedAndOutOfRangeKeys) {
    struct Case {
        Json moods;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{{"Glad", "x"}}, "Data/Asset.json: at /moods/Glad: 'Glad' is not a Mood"},
        {{{"Calm", "x"}, {"0", "y"}}, "Data/Asset.json: at /moods/0: 'Calm' is given twice"},
        {{{"99999999999", "x"}},
         "Data/Asset.json: at /moods/99999999999: integer 99999999999 is out of range"},
        {Json::array({"Calm"}), "Data/Asset.json: at /moods: expected an object, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A new engine for each case, so that registering the same path again meets nothing left
        // by the case before.
        Engine fresh;
        fresh.Resources().RegisterSource("Data/Asset", Json{{"type", "CsvTestAsset"}, {"moods", c.moods}});
        try {
            fresh.Resources().LoadOrThrow("Data/Asset");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        // Load answers null where LoadOrThrow throws, and a half-read asset must not turn up on a
        // second request.
        EXPECT_EQ(fresh.Resources().Load("Data/Asset"), nullptr) << "a refused asset is not kept";
    }
}

TEST(CsvTable, TablesAreCsvFilesUnderTheRootAndTheirErrorsNameTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path base = fs::temp_directory_path() / ("tumble-csv-" + std::to_string(::getpid()));
    const fs::path data = base / "root" / "Data";
    fs::create_directories(data);
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before the cache looks for them.
    std::ofstream(data / "Words.csv") << "\xEF\xBB\xBFKey,Text\r\nA,x\r\n";
    std::ofstream(data / "Broken.csv") << "Key,Text\r\nA,\"x\r\n";
    std::ofstream(data / "Both.csv") << "Key\nA\n";
    std::ofstream(data / "Both.json") << R"({"type": "CsvTestAsset"})";
    std::ofstream(base / "Outside.csv") << "Key\nA\n";
    // The link's name lies under the root but its target does not, which tells a check of the
    // resolved path from a check of the name alone.
    fs::create_symlink(base / "Outside.csv", data / "Linked.csv");

    ResourceCache cache(base / "root");
    auto* words = dynamic_cast<CsvTableAsset*>(cache.LoadOrThrow("Data/Words"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->table.header, (std::vector<std::string>{"Key", "Text"}));
    EXPECT_EQ(words->table.rows, (Rows{{"A", "x"}}));
    EXPECT_EQ(words->table.file, (data / "Words.csv").string());
    EXPECT_EQ(cache.LoadOrThrow("Data/Words"), words) << "loaded once";
    // Both.json and Both.csv answer to the same resource path. The type of the result shows which
    // was read: a table asset would make this cast null.
    EXPECT_NE(dynamic_cast<CsvTestAsset*>(cache.LoadOrThrow("Data/Both")), nullptr) << "the JSON file first";

    // Like ErrorOf, but for loading through the cache.
    const auto errorOf = [&](const char* path) -> std::string {
        try {
            cache.LoadOrThrow(path);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(errorOf("Data/Broken"), (data / "Broken.csv").string() +
                                          ": at row 2, column 2 (Text): the quoted cell opened on line 2 is "
                                          "never closed");
    EXPECT_EQ(errorOf("Data/Linked"),
              (data / "Linked.csv").string() + ": refused resource path: it leaves the resource root");
    EXPECT_EQ(cache.Load("Data/None"), nullptr);
    // A table named in JSON has no file to come from.
    cache.RegisterSource("Data/Fake", Json{{"type", "CsvTableAsset"}});
    // Naming the table type in a JSON source is refused, so a table cannot come out empty and
    // without a file behind it.
    EXPECT_EQ(errorOf("Data/Fake"), "Data/Fake: is not a CSV table: tables are read from .csv files");
    EXPECT_EQ(cache.Load("Data/Fake"), nullptr);
    fs::remove_all(base);
}

}  // namespace
}  // namespace tumble
