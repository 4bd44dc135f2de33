/*
 * Converts an imported CSV table to rows of JSON values and hands them to the subclass's AddData.
 * The column check comes first, so AddData gets no row of a table that fails it.
 */
#include "foundation/data_asset.h"

#include <exception>

#include "platform/content/content_error.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(ADataAsset) {
    t.Base<Asset>().Field("table", &ADataAsset::table);
}

void ADataAsset::PlaySound(std::string /*_soundName*/) {}

std::vector<std::map<std::string, Json>> ADataAsset::RowsOf(const CsvTable& source) {
    std::vector<std::map<std::string, Json>> rows;
    rows.reserve(source.rows.size());
    for (const std::vector<std::string>& cells : source.rows) {
        std::map<std::string, Json>& row = rows.emplace_back();
        // emplace keeps the first cell if a column name repeats.
        for (size_t i = 0; i < cells.size(); ++i)
            row.emplace(source.header[i], cells[i]);
    }
    return rows;
}

void ADataAsset::OnLoaded() {
    Asset::OnLoaded();
    const CsvTableAsset* source = table.get();
    if (!source) return;
    // Stays outside the try, so its exception goes out unwrapped.
    source->table.RequireColumns(RequiredColumns());
    try {
        AddData(RowsOf(source->table), false);
    } catch (const ContentError&) {
        // Rethrown as it is, so the handler below does not wrap it again.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(source->table.file, "", fmt::format("cannot be imported ({})", e.what()));
    }
}

}  // namespace tumble
