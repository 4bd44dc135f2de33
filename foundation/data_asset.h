#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/core/type_info.h"

namespace tumble {

// The base of the table-like data assets: rows come in as maps from column name to value.
class ADataAsset : public Asset {
public:
    // Takes in the rows of a table; `_result` tells whether reading the table succeeded.
    virtual void AddData(const std::vector<std::map<std::string, Json>>& _data, bool _result) = 0;

    // A hook for assets that play a sound by name; the base plays nothing.
    virtual void PlaySound(std::string _soundName);
};

}  // namespace tumble
