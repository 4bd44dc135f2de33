/*
 * Checks how translation rows become text data, both by calling AddData directly and by loading a
 * CSV table through the resource system. The direct tests cover key and cell conversion and the
 * exceptions for bad rows. The loading tests cover broken tables, which must be reported with
 * file, row and column and yield no object, and tables with extra columns.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "localization/localization_text_data_so.h"
#include "platform/content/content_error.h"
#include "platform/content/csv_table.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {
namespace {

using Row = std::map<std::string, Json>;

// Takes Json for each cell so that a test can pass numbers, booleans, null or arrays where a table
// would hold text.
Row RowOf(Json key, Json s, Json t, Json e, Json j) {
    return {{"Key", key}, {"SChinese", s}, {"TChinese", t}, {"English", e}, {"Japanese", j}};
}

TEST(LocalizationTextData, AddDataNormalisesKeysAndTakesEachCellsStringForm) {
    LocalizationTextData_SO texts;
    // An entry from before the import; the size check below fails if it survives.
    texts.data.push_back({"OLD", {}});
    // The cells cover the conversions: 2 becomes "2", 1.5 becomes "1.5", true becomes "True" with
    // a capital, null becomes an empty string and an array its compact JSON text.
    texts.AddData(
        {RowOf(" start  game ", "开始", 2, 1.5, true), RowOf("a\tb", nullptr, -3, "x", Json::array({1}))},
        false);
    ASSERT_EQ(texts.data.size(), 2u) << "the data is replaced";
    EXPECT_EQ(texts.data[0].Key, "STARTGAME");
    EXPECT_EQ(texts.data[0].TextDict,
              (std::map<LanguageEnum, std::string>{{LanguageEnum::ChineseSimplified, "开始"},
                                                   {LanguageEnum::ChineseTraditional, "2"},
                                                   {LanguageEnum::English, "1.5"},
                                                   {LanguageEnum::Japanese, "True"}}));
    // The first key lost its leading, doubled and trailing spaces and was put in capitals; here
    // the tab stays in place.
    EXPECT_EQ(texts.data[1].Key, "A\tB") << "only spaces go at import";
    EXPECT_EQ(texts.data[1].TextDict.at(LanguageEnum::ChineseSimplified), "");
    EXPECT_EQ(texts.data[1].TextDict.at(LanguageEnum::ChineseTraditional), "-3");
    EXPECT_EQ(texts.data[1].TextDict.at(LanguageEnum::Japanese), "[1]");
}

TEST(LocalizationTextData, ARowWithoutAColumnStopsTheImportAndKeepsTheRowsBefore) {
    LocalizationTextData_SO texts;
    // The broken row stands between two good ones, so the result shows that A was already stored
    // and C was never reached.
    Row broken = RowOf("B", "", "", "", "");
    broken.erase("Japanese");
    try {
        texts.AddData({RowOf("A", "", "", "", ""), broken, RowOf("C", "", "", "", "")}, false);
        // ADD_FAILURE does not leave the test, so the stored rows are still checked after an
        // import that wrongly succeeds.
        ADD_FAILURE() << "imported";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "The given key 'Japanese' was not present in the dictionary.");
    }
    ASSERT_EQ(texts.data.size(), 1u);
    EXPECT_EQ(texts.data[0].Key, "A");
    // A key that is not a string is refused with a different exception type, whereas translation
    // cells of other types are converted.
    EXPECT_THROW(texts.AddData({RowOf(7, "", "", "", "")}, false), std::invalid_argument);
}

TEST(LocalizationTextData, ABrokenTableIsAnErrorOfItsFileAndNothingLoads) {
    namespace fs = std::filesystem;
    // The process id in the directory name keeps test processes running at the same time out of
    // each other's files.
    const fs::path root = fs::temp_directory_path() / ("tumble-texts-" + std::to_string(::getpid()));
    const fs::path table = root / "Test" / "Texts.csv";
    struct Case {
        std::string table;
        std::string error;  // after the table's file name
    };
    // Rows count from 1 with the header as row 1. In the last case the offset counts bytes from
    // the start of the file: the header takes 39 with its line end, "A,1,2," six more, so the bad
    // byte is at 45.
    const std::vector<Case> cases = {
        {"Key,SChinese,TChinese,English\nA,1,2,3\n", "at row 1: the table has no column \"Japanese\""},
        {"Key,SChinese,TChinese,English,Japanese\nA,1,2,3\n",
         "at row 2, column 5 (Japanese): the row has 4 cells; the header names 5 columns"},
        {"Key,SChinese,TChinese,English,Japanese\r\nA,1,2,3,4\r\nB,1,2,3,\"4\r\n",
         "at row 3, column 5 (Japanese): the quoted cell opened on line 3 is never closed"},
        {"Key,SChinese,TChinese,English,Japanese\nA,1,2,\xFF,4\n",
         "at row 2, column 4 (English): invalid UTF-8 (the byte 0xFF at offset 45, line 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        fs::create_directories(table.parent_path());
        // Binary mode keeps the CRLF and the invalid byte as written. The temporary stream closes
        // at the end of the statement, so the file is complete before the engine reads it.
        std::ofstream(table, std::ios::binary) << c.table;
        std::ofstream(root / "Test" / "TextData.json")
            << R"({"type": "LocalizationTextData_SO", "table": {"asset": "Test/Texts"}})";
        // A new engine for each case, so nothing loaded from the previous table can answer for
        // this one.
        Engine engine(EngineSettings{.contentRoot = root});
        LogCapture log;
        EXPECT_EQ(Resources::Load<LocalizationTextData_SO>("Test/TextData"), nullptr);
        EXPECT_TRUE(log.Contains(table.string() + ": " + c.error)) << ::testing::PrintToString(log.Lines());
        fs::remove_all(root);
    }
}

TEST(LocalizationTextData, ExtraColumnsAreKeptOutOfTheTranslations) {
    Engine engine;
    // The additional column comes first, so the cells must be matched by header name: taken by
    // position, "menu" would become the key.
    engine.Resources().RegisterAsset(
        "Test/Table",
        CsvTableAsset::FromText("Note,Key,SChinese,TChinese,English,Japanese\nmenu,a b,1,2,3,4\n", "T.csv"));
    engine.Resources().RegisterSource(
        "Test/Texts", Json{{"type", "LocalizationTextData_SO"}, {"table", {{"asset", "Test/Table"}}}});
    auto* texts = Resources::Load<LocalizationTextData_SO>("Test/Texts");
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->data.size(), 1u);
    EXPECT_EQ(texts->data[0].Key, "AB");
    // Neither Note nor Key counts as a translation; the four language columns remain.
    EXPECT_EQ(texts->data[0].TextDict.size(), 4u);
    EXPECT_EQ(texts->data[0].TextDict.at(LanguageEnum::Japanese), "4");
}

}  // namespace
}  // namespace tumble
