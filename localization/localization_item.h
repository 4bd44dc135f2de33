#pragma once

#include <string>

#include "localization/i_localization.h"
#include "platform/content/registration_fwd.h"
#include "platform/scene/component.h"

namespace tumble {

// The base of the localized components. It registers with the LocalizationManager at its creation (making
// the manager if there is none), listens to the manager's LanguageChange from its first frame on with its
// most derived RefreshLocalization(LanguageEnum), and leaves both when destroyed. Only subclasses are made.
class LocalizationItem : public Component, public ILocalization {
public:
    std::string LocalizationKey() const override { return localizationKey; }
    void SetLocalizationKey(std::string key) override { localizationKey = std::move(key); }

    // Both refreshes do nothing here.
    void RefreshLocalization(LanguageEnum /*_currentLanguage*/) override {}
    virtual void RefreshLocalization() {}

protected:
    LocalizationItem() = default;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

    std::string localizationKey;  // set by content

private:
    TUMBLE_REGISTERED(LocalizationItem);
};

}  // namespace tumble
