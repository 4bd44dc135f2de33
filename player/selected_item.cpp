/*
 * Hands an item list entry to the selection manager: a pointer click and a content call both go
 * through SelectThisItem to SelectItem.
 */
#include "player/selected_item.h"

#include <string>

#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "player/item_selection_manager.h"

namespace tumble {

TUMBLE_REGISTER(SelectedItem) {
    t.Base<Component>()
        .Field("itemTemplate", &SelectedItem::itemTemplate)
        .Method("SelectThisItem", &SelectedItem::SelectThisItem);
}

void SelectedItem::OnStart() {
    Component::OnStart();
    // Called for its effect alone, so the result is dropped; creating the manager here spares the
    // first click from doing it.
    ItemSelectionManager::Instance();
}

void SelectedItem::OnPointerClick(const PointerEventData&) {
    Log::Info("OnPointerClick");
    SelectThisItem();
}

void SelectedItem::SelectThisItem() {
    const Ref<SelectedItem> self(this);
    // The node's name is read first: the selection's own calls may destroy this entry.
    const std::string name(Node().Name());
    if (ItemSelectionManager* manager = ItemSelectionManager::Instance()) manager->SelectItem(this);
    Log::Info("选中物品: " + name);
}

}  // namespace tumble
