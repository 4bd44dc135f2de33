#include "ui/menu_group.h"

#include "platform/core/registration.h"

namespace tumble {

TUMBLE_REGISTER(MenuGroup) {
    t.Base<UIGroupEntity>();
}

void MenuGroup::OnShow() {
    UIGroupEntity::OnShow();
}

}  // namespace tumble
