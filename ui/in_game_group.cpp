#include "ui/in_game_group.h"

#include "platform/core/registration.h"

namespace tumble {

TUMBLE_REGISTER(InGameGroup) {
    t.Base<UIGroupEntity>();
}

void InGameGroup::OnShow() {
    UIGroupEntity::OnShow();
}

}  // namespace tumble
