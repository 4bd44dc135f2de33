/*
 * Registers MenuGroup under UIGroupEntity and forwards OnShow to the base unchanged.
 */
#include "ui/menu_group.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(MenuGroup) {
    t.Base<UIGroupEntity>();
}

void MenuGroup::OnShow() {
    UIGroupEntity::OnShow();
}

}  // namespace tumble
