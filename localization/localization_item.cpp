#include "localization/localization_item.h"

#include "localization/localization_manager.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(LocalizationItem) {
    t.Base<Component>().Field("localizationKey", &LocalizationItem::localizationKey);
}

namespace {
Delegate<void(LanguageEnum)> RefreshHandler(LocalizationItem* item) {
    constexpr auto refresh =
        static_cast<void (LocalizationItem::*)(LanguageEnum)>(&LocalizationItem::RefreshLocalization);
    return Delegate<void(LanguageEnum)>::Bind<refresh>(item);
}
}  // namespace

void LocalizationItem::OnCreate() {
    Component::OnCreate();
    LocalizationManager::Instance()->RegisterLocalizaitonComponent(this);
}

void LocalizationItem::OnStart() {
    Component::OnStart();
    Subscribe(LocalizationManager::Instance()->LanguageChange, RefreshHandler(this));
}

// Careful: at the end of a run the manager may be torn down first; a new one is not made just to leave it.
void LocalizationItem::OnDestroyed() {
    if (LocalizationManager* manager = LocalizationManager::instance.get()) {
        Unsubscribe(manager->LanguageChange, RefreshHandler(this));
        manager->UnRegisterLocalizationComponent(this);
    }
    Component::OnDestroyed();
}

}  // namespace tumble
