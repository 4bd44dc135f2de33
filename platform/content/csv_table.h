#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"

namespace tumble {

// A table read from UTF-8 CSV text (RFC 4180): the first row names the columns and every other row holds
// exactly one cell per column. Quoted cells may hold commas, doubled quotes and line breaks; a byte-order
// mark and CRLF, LF or CR line ends are accepted, and lines with no character at all are skipped. A line
// break inside a quoted cell reads as "\n" whatever the file used.
//
// Rows are numbered as a spreadsheet shows them: the header is row 1. Errors are ContentErrors at
// "row R, column C" (with the column's name once the header is known): an unclosed quote, a quote inside an
// unquoted cell or text after a closing quote, a row of another width than the header, invalid UTF-8, an
// empty or repeated column name, a table without a header.
struct CsvTable {
    std::string file;  // what errors name
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // each of header.size() cells

    static constexpr size_t npos = static_cast<size_t>(-1);

    size_t ColumnIndex(std::string_view name) const;  // by exact name, or npos
    // The place of a cell for error texts: `row` counts from 0 over `rows` (spreadsheet row row + 2).
    std::string Place(size_t row, size_t column) const;
    // Fails with a ContentError at the header when one of the columns is missing.
    void RequireColumns(const std::vector<std::string>& columns) const;
};

// Parses CSV text; throws ContentError naming `file`.
CsvTable ParseCsv(std::string_view text, std::string file);

// A table as a resource: the file "<path>.csv" under the resource root loads as this asset when no JSON
// file has the path, so other assets refer to it as to any asset ({"asset": "Localization/Texts"}).
class CsvTableAsset : public Asset {
public:
    CsvTable table;

    // The asset of CSV text, as the resources make it from a file; throws ContentError naming `file`.
    static std::unique_ptr<CsvTableAsset> FromText(std::string_view text, std::string file);

    // A table comes from a .csv file: one made from JSON, without a header, is refused.
    void OnLoaded() override;
};

}  // namespace tumble
