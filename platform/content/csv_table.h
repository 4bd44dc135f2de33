#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/field_codec.h"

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
    std::string file;  // what errors name: the file path, or the source's name
    std::string path;  // the resource path it was read from ("" when parsed from text)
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
// Reads and parses a file; a file that cannot be read is a ContentError too.
CsvTable ReadCsvFile(const std::filesystem::path& file);

// A table as a field of a data asset: content names it by resource path ("table": "Localization/Texts" for
// the file Localization/Texts.csv under the resource root), and it is read while the asset loads.
template <>
struct HasCustomCodec<CsvTable> : std::true_type {};

template <>
struct FieldCodec<CsvTable> {
    static void Read(const Json& j, CsvTable& out, LoadContext& c);
    static Json Write(const CsvTable& v);
    static void Copy(const CsvTable& s, CsvTable& d, CloneContext&) { d = s; }
};

}  // namespace tumble
