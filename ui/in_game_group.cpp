/*
 * Registers InGameGroup under UIGroupEntity; OnShow does just what the base does.
 */
#include "ui/in_game_group.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(InGameGroup) {
    t.Base<UIGroupEntity>();
}

void InGameGroup::OnShow() {
    UIGroupEntity::OnShow();
}

}  // namespace tumble
