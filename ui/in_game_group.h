#pragma once

#include "ui/ui_group_entity.h"

namespace tumble {

// The in-game screens' group; priority 2 makes it sort at 200, above the menu group.
class InGameGroup : public UIGroupEntity {
public:
    int32_t Priority() const override { return 2; }
    void OnShow() override;
};

}  // namespace tumble
