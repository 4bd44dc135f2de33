#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/data_asset.h"
#include "localization/localization_text_details.h"

namespace tumble {

// The translations, one entry per table row in table order. Content names its table, a CSV file with the
// columns Key, SChinese, TChinese, English and Japanese:
//   { "type": "LocalizationTextData_SO", "table": {"asset": "Localization/Texts"} }
class LocalizationTextData_SO : public ADataAsset {
public:
    std::vector<LocalizationTextDetails> data;

    // The table import: empties `data`, then appends one entry per row, its key normalised (spaces removed,
    // upper case) and each language's cell as text. A row without one of the five columns stops the import
    // with std::out_of_range; the rows before it stay.
    void AddData(const std::vector<std::map<std::string, Json>>& _data, bool _result) override;
    std::vector<std::string> RequiredColumns() const override;
};

}  // namespace tumble
