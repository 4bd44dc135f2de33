#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/csv_table.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"

namespace tumble {

// The base of the table-like data assets: rows come in as maps from column name to value. Content may name
// a CSV table for the asset to import ("table": {"asset": "Localization/Texts"}, the file
// Localization/Texts.csv): once the asset is loaded, the table's rows, each cell a JSON string, go through
// AddData in table order.
class ADataAsset : public Asset {
public:
    // Takes in the rows of a table; `_result` tells whether reading the table succeeded.
    virtual void AddData(const std::vector<std::map<std::string, Json>>& _data, bool _result) = 0;

    // A hook for assets that play a sound by name; the base plays nothing.
    virtual void PlaySound(std::string _soundName);

    // The columns an imported table must have; a table without one of them fails to load.
    virtual std::vector<std::string> RequiredColumns() const { return {}; }

    // Imports the named table. A failure of AddData is a ContentError naming the table's file.
    void OnLoaded() override;

    // The rows of a table as AddData takes them.
    static std::vector<std::map<std::string, Json>> RowsOf(const CsvTable& table);

    const CsvTableAsset* Table() const { return table.get(); }  // null unless content names one

private:
    TUMBLE_REGISTERED(ADataAsset);
    Ref<CsvTableAsset> table;
};

}  // namespace tumble
