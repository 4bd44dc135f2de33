/*
 * Registers the fields of the text and image tables and turns imported rows into text entries.
 * AddData walks the rows, using LanguageColumn to name each column, Cell to fetch it and CellText
 * to convert it. RequiredColumns repeats the same column names, so a new language has to be added
 * in all these places.
 */
#include <stdexcept>

#include <fmt/format.h>

#include "localization/language_enum.h"
#include "localization/localization_keys.h"
#include "localization/localization_sprite_data_so.h"
#include "localization/localization_text_data_so.h"
#include "platform/content/registration.h"
#include "platform/text/text_form.h"

namespace tumble {

TUMBLE_REGISTER(LocalizationTextDetails) {
    t.Field("Key", &LocalizationTextDetails::Key).Field("TextDict", &LocalizationTextDetails::TextDict);
}
TUMBLE_REGISTER(LocalizationTextData_SO) {
    t.Base<ADataAsset>().Field("data", &LocalizationTextData_SO::data);
}
TUMBLE_REGISTER(LocalizationImageDetails) {
    t.Field("Key", &LocalizationImageDetails::Key).Field("SpriteDict", &LocalizationImageDetails::SpriteDict);
}
TUMBLE_REGISTER(LocalizationSpriteData_SO) {
    t.Base<Asset>().Field("data", &LocalizationSpriteData_SO::data);
}

std::string_view LanguageColumn(LanguageEnum language) {
    // There is no default label, so a compiler can warn when a new language isn't handled.
    switch (language) {
        case LanguageEnum::ChineseSimplified:
            return "SChinese";
        case LanguageEnum::ChineseTraditional:
            return "TChinese";
        case LanguageEnum::English:
            return "English";
        case LanguageEnum::Japanese:
            return "Japanese";
        case LanguageEnum::Default:
            break;
    }
    return "";
}

namespace {

// Default is left out because it has no column in the table.
constexpr LanguageEnum kTableLanguages[] = {LanguageEnum::ChineseSimplified, LanguageEnum::ChineseTraditional,
                                            LanguageEnum::English, LanguageEnum::Japanese};

// The result refers into `row` and is valid only as long as the row is. A missing column throws
// instead of giving an empty text.
const Json& Cell(const std::map<std::string, Json>& row, std::string_view column) {
    auto it = row.find(std::string(column));
    if (it == row.end())
        throw std::out_of_range(fmt::format("The given key '{}' was not present in the dictionary.", column));
    return it->second;
}

// A cell's string form: a string as it is, a number as its shortest text, true/false as "True"/"False",
// null as "", anything else as its JSON text.
std::string CellText(const Json& cell) {
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_boolean()) return TextForm(cell.get<bool>());
    // Tested before the signed case, because is_number_integer is true for unsigned numbers too:
    // 18446744073709551615 would otherwise come out as -1.
    if (cell.is_number_unsigned()) return TextForm(cell.get<uint64_t>());
    if (cell.is_number_integer()) return TextForm(cell.get<int64_t>());
    if (cell.is_number_float()) return TextForm(cell.get<double>());
    if (cell.is_null()) return "";
    return cell.dump();
}

}  // namespace

// The result flag is the caller's copy, as the base declares it; nothing reads it back.
void LocalizationTextData_SO::AddData(const std::vector<std::map<std::string, Json>>& _data,
                                      bool /*_result*/) {
    // Each import replaces the previous one. If the third row throws, the old entries are gone and
    // the first two new ones remain.
    data.clear();
    for (const std::map<std::string, Json>& row : _data) {
        LocalizationTextDetails details;
        const Json& key = Cell(row, "Key");
        if (!key.is_string()) throw std::invalid_argument("The cell \"Key\" is not a string.");
        details.Key = NormaliseImportedKey(key.get<std::string>());
        for (LanguageEnum language : kTableLanguages)
            details.TextDict[language] = CellText(Cell(row, LanguageColumn(language)));
        // Entries keep the order of the rows, and rows with equal keys are all kept.
        data.push_back(std::move(details));
    }
}

std::vector<std::string> LocalizationTextData_SO::RequiredColumns() const {
    return {"Key", "SChinese", "TChinese", "English", "Japanese"};
}

}  // namespace tumble
