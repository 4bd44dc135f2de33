/*
 * Registers the test windows and groups with the content system under their plain class names, and
 * declares the UI entity class each derives from; the aliases themselves are template instances
 * whose labels match these names.
 */
#include "ui/ui_test_windows.h"

#include "platform/content/registration.h"

namespace tumble {

using testing::AlphaWnd;
using testing::BackGroup;
using testing::BetaWnd;
using testing::FrontGroup;
using testing::GammaWnd;

TUMBLE_REGISTER_NAMED(AlphaWnd, "AlphaWnd") {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER_NAMED(BetaWnd, "BetaWnd") {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER_NAMED(GammaWnd, "GammaWnd") {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER_NAMED(FrontGroup, "FrontGroup") {
    t.Base<UIGroupEntity>();
}
TUMBLE_REGISTER_NAMED(BackGroup, "BackGroup") {
    t.Base<UIGroupEntity>();
}

}  // namespace tumble
