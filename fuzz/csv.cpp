// Any bytes as a CSV table: read on their own, where a table read back from its own quoted text must be the
// same table, and imported as the text data asset through the resources.
#include <string>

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
    const std::string_view text = fuzz::Text(data, size);
    try {
        const CsvTable table = ParseCsv(text, "Fuzz.csv");
        if (table.header.empty()) fuzz::Broken("a table read without a header");
        std::string written = Quoted(table.header);
        for (const std::vector<std::string>& row : table.rows) {
            if (row.size() != table.header.size()) fuzz::Broken("a row of another width than the header");
            written += Quoted(row);
        }
        const CsvTable again = ParseCsv(written, "Fuzz.csv");
        if (again.header != table.header || again.rows != table.rows)
            fuzz::Broken("a table read back from its own text differs");
    } catch (const ContentError&) {
    }

    Engine engine(fuzz::Settings());
    ResourceCache& resources = engine.Resources();
    resources.RegisterTableSource("Data/Fuzz", std::string(text));
    resources.RegisterSource(
        "Data/FuzzTexts",
        ParseJsonText(R"({"type": "LocalizationTextData_SO", "table": "Data/Fuzz"})", "Data/FuzzTexts.json"));
    bool refused = false;
    try {
        resources.LoadOrThrow("Data/FuzzTexts");
    } catch (const ContentError&) {
        refused = true;
    }
    if (refused) {
        bool refusedAgain = false;
        try {
            resources.LoadOrThrow("Data/FuzzTexts");
        } catch (const ContentError&) {
            refusedAgain = true;
        }
        if (!refusedAgain) fuzz::Broken("a refused table was kept as an asset");
    }
    return 0;
}
