// Any bytes as a CSV table: read on their own, where a table read back from its own quoted text must be the
// same table, then imported as the text data asset through the resources.
#include <memory>
#include <string>
#include <utility>

#include "fuzz/fuzz_target.h"
#include "platform/content/csv_table.h"
#include "platform/content/json_text.h"

namespace {

std::string Quoted(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += '"';
        for (char c : cells[i]) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    auto asset = std::make_unique<CsvTableAsset>();
    try {
        asset->table = ParseCsv(fuzz::Text(data, size), "Data/Fuzz.csv");
    } catch (const ContentError&) {
        return 0;
    }
    const CsvTable& table = asset->table;
    if (table.header.empty()) fuzz::Broken("a table read without a header");
    std::string written = Quoted(table.header);
    for (const std::vector<std::string>& row : table.rows) {
        if (row.size() != table.header.size()) fuzz::Broken("a row of another width than the header");
        written += Quoted(row);
    }
    try {
        const CsvTable again = ParseCsv(written, "Data/Fuzz.csv");
        if (again.header != table.header || again.rows != table.rows)
            fuzz::Broken("a table read back from its own text differs");
    } catch (const ContentError&) {
        fuzz::Broken("a table's own text is refused");
    }

    // A refused import leaves no asset behind: a second load is refused again.
    Engine engine(fuzz::Settings());
    ResourceCache& resources = engine.Resources();
    resources.RegisterAsset("Data/Fuzz", std::move(asset));
    resources.RegisterSource(
        "Data/FuzzTexts",
        ParseJsonText(R"({"type": "LocalizationTextData_SO", "table": {"asset": "Data/Fuzz"}})",
                      "Data/FuzzTexts.json"));
    bool refused = false;
    try {
        resources.LoadOrThrow("Data/FuzzTexts");
    } catch (const ContentError&) {
        refused = true;
    }
    if (refused) {
        try {
            resources.LoadOrThrow("Data/FuzzTexts");
            fuzz::Broken("a refused table was kept as an asset");
        } catch (const ContentError&) {
        }
    }
    return 0;
}
