#include "flow/level_start.h"

#include "economy/currency_mgr.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/treasure_wnd.h"

namespace tumble {

bool LevelStart::TryStart(ScenarioEnum level) {
    ScenarioMgr* scenarios = ScenarioMgr::Instance();
    if (scenarios->IsSwitching()) {
        scenarios->SwitchScenario(level);  // refused, with its warning
        return false;
    }
    if (!CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Power, 1, true)) return false;
    if (AdMgr* ads = AdMgr::Instance(); ads && ads->CanShowTreasure()) TreasureWnd::Open();
    ScenarioMgr::Instance()->SwitchScenario(level);  // looked up again: the prompt and the chest ran since
    return true;
}

}  // namespace tumble
