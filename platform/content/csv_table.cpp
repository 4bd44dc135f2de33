/*
 * Parses CSV text into a header and rows of string cells, and makes such tables loadable as
 * assets. ParseCsv runs a CsvParser over the text once: its first record becomes the header, and
 * later records must match the header's width. Errors are thrown as ContentError with a row and
 * column, so no partly read table is returned. The file reader registered for ".csv" goes through
 * CsvTableAsset::FromText to the same parser.
 */
#include "platform/content/csv_table.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"

namespace tumble {

// Compares names exactly, including case and spaces, and gives npos when there is no match.
size_t CsvTable::ColumnIndex(std::string_view name) const {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return i;
    return npos;
}

// Row 1 is the header, so rows[0] is shown as row 2: Place(0, 1) begins "row 2, column 2". Blank
// lines are not counted, so the number can be lower than the line in the file. A column past the
// header has no name to show.
std::string CsvTable::Place(size_t row, size_t column) const {
    if (column < header.size())
        return fmt::format("row {}, column {} ({})", row + 2, column + 1, header[column]);
    return fmt::format("row {}, column {}", row + 2, column + 1);
}

// Throws at the first missing name, in the order the caller lists them.
void CsvTable::RequireColumns(const std::vector<std::string>& columns) const {
    for (const std::string& column : columns)
        if (ColumnIndex(column) == npos)
            throw ContentError(file, "row 1", fmt::format("the table has no column \"{}\"", column));
}

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is not a valid one (overlong forms,
// surrogates and values above U+10FFFF are refused, as well as a sequence cut short).
size_t Utf8SequenceLength(std::string_view text) {
    // Needs at least one byte of text. The cast matters because char may be signed, which would
    // make bytes above 0x7F compare as negative.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length;
    // Bounds for the second byte, narrowed below for some leads. E0 80 80, for example, is refused
    // because 0x80 is below the 0xA0 that E0 requires.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, as the text may end inside the sequence.
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// A single forward pass: pos_ is the next unread byte and line_ the text line it is on. The text
// is held as a view and must outlive the parser, and Parse moves the table out, so one parser
// serves one call.
class CsvParser {
public:
    CsvParser(std::string_view text, std::string file) : text_(text) { table_.file = std::move(file); }

    CsvTable Parse() {
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first column's
        // name.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        while (pos_ < text_.size()) {
            // Gives no row, even in a one-column table; an empty cell there has to be written as
            // "".
            if (AtLineEnd()) {  // a line with nothing on it
                SkipLineEnd();
                continue;
            }
            ReadRecord();
        }
        if (!headerRead_)
            throw ContentError(table_.file, "", "the table is empty: its first row names the columns");
        return std::move(table_);
    }

private:
    // Reads text_[pos_] without a check, so callers first make sure that pos_ is inside the text.
    bool AtLineEnd() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    void SkipLineEnd() {
        // CR LF counts as one line end, as does a lone CR or LF.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // The row being read, numbered as CsvTable::Place numbers rows of `rows` (the header is -1).
    std::string Place(size_t column) const {
        if (!headerRead_) return fmt::format("row 1, column {}", column + 1);
        return table_.Place(table_.rows.size(), column);
    }

    [[noreturn]] void Fail(size_t column, const std::string& message) const {
        throw ContentError(table_.file, Place(column), message);
    }

    // Appends one character (a whole UTF-8 sequence) of the current cell.
    void TakeCharacter(std::string& cell, size_t column) {
        const size_t length = Utf8SequenceLength(text_.substr(pos_));
        if (length == 0)
            Fail(column, fmt::format("invalid UTF-8 (the byte 0x{:02X} at offset {}, line {})",
                                     static_cast<unsigned char>(text_[pos_]), pos_, line_));
        cell.append(text_.substr(pos_, length));
        pos_ += length;
    }

    // Starts on the opening quote and ends just past the closing one. Commas and line breaks
    // inside are content, and a doubled quote is one quote: "a""b" gives a"b.
    std::string ReadQuotedCell(size_t column) {
        const size_t openedOn = line_;
        std::string cell;
        ++pos_;
        while (true) {
            if (pos_ >= text_.size())
                Fail(column, fmt::format("the quoted cell opened on line {} is never closed", openedOn));
            const char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    cell += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            // Line breaks in the cell are stored as \n whatever the file uses, and SkipLineEnd
            // keeps line_ right for later messages.
            if (c == '\r' || c == '\n') {
                SkipLineEnd();
                cell += '\n';
                continue;
            }
            TakeCharacter(cell, column);
        }
        if (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd())
            Fail(column,
                 fmt::format("text after the closing quote on line {} (a quote inside a quoted cell is "
                             "written twice)",
                             line_));
        return cell;
    }

    // Spaces are kept. The cell is empty when a comma, a line end or the end of the text comes at
    // once.
    std::string ReadPlainCell(size_t column) {
        std::string cell;
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) {
            if (text_[pos_] == '"')
                Fail(column,
                     fmt::format("a quote inside an unquoted cell on line {} (quote the whole cell and "
                                 "write the quote twice)",
                                 line_));
            TakeCharacter(cell, column);
        }
        return cell;
    }

    void ReadRecord() {
        std::vector<std::string> cells;
        while (true) {
            const size_t column = cells.size();
            cells.push_back(pos_ < text_.size() && text_[pos_] == '"' ? ReadQuotedCell(column)
                                                                      : ReadPlainCell(column));
            if (pos_ < text_.size() && text_[pos_] == ',') {
                // Another cell always follows a comma, so "a,b," has three cells, the last one
                // empty, even at the end of the text.
                ++pos_;
                continue;
            }
            // The last record may end with the text instead of a line end.
            if (pos_ < text_.size()) SkipLineEnd();
            break;
        }
        if (!headerRead_) {
            TakeHeader(std::move(cells));
            return;
        }
        const size_t width = table_.header.size();
        // Points at the first absent or first extra cell. With three columns, a row of two cells
        // fails at column 3 and a row of five at column 4.
        if (cells.size() != width)
            Fail(std::min(cells.size(), width),
                 fmt::format("the row has {} cells; the header names {} columns", cells.size(), width));
        table_.rows.push_back(std::move(cells));
    }

    void TakeHeader(std::vector<std::string> cells) {
        // Holds views into `cells`, which must stay unchanged until the loop is done.
        std::set<std::string_view> seen;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].empty()) Fail(i, "a column without a name");
            if (!seen.insert(cells[i]).second)
                Fail(i, fmt::format("the column \"{}\" is named twice", cells[i]));
        }
        table_.header = std::move(cells);
        // Set last, so that the failures above are still placed in row 1.
        headerRead_ = true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 1;
    bool headerRead_ = false;
    CsvTable table_;
};

}  // namespace

CsvTable ParseCsv(std::string_view text, std::string file) {
    return CsvParser(text, std::move(file)).Parse();
}

TUMBLE_REGISTER(CsvTableAsset) {
    t.Base<Asset>();
}

std::unique_ptr<CsvTableAsset> CsvTableAsset::FromText(std::string_view text, std::string file) {
    auto asset = std::make_unique<CsvTableAsset>();
    asset->table = ParseCsv(text, std::move(file));
    return asset;
}

void CsvTableAsset::OnLoaded() {
    Asset::OnLoaded();
    // ParseCsv never returns an empty header, so this catches an asset that was made without
    // parsing a CSV file.
    if (table.header.empty())
        throw ContentError(ResourcePath(), "", "is not a CSV table: tables are read from .csv files");
}

namespace {
std::unique_ptr<Asset> ReadTableFile(const std::string& file, std::string_view bytes) {
    return CsvTableAsset::FromText(bytes, file);
}
// The initialiser does the registration during static initialisation; nothing reads the constant
// itself.
[[maybe_unused]] const bool kCsvRegistered = ResourceCache::RegisterFileKind(".csv", &ReadTableFile);
}  // namespace

}  // namespace tumble
