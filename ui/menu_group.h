#pragma once

#include "ui/ui_group_entity.h"

namespace tumble {

// The menu screens' group; it sorts at 0, under the in-game group.
class MenuGroup : public UIGroupEntity {
public:
    void OnShow() override;
};

}  // namespace tumble
