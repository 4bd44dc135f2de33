/*
 * Registers the fields and methods of the test types under string names, which lets content and
 * calls by name reach them. Types with a base name it first and then list their own members.
 * Members that only record what happened to an object, such as `received` and `createdSeen`, are
 * left out.
 */
#include "platform/content/test_types.h"

#include "platform/content/registration.h"

namespace tumble::testing {

TUMBLE_REGISTER(Stats) {
    t.Field("hp", &Stats::hp).Field("speed", &Stats::speed);
}
TUMBLE_REGISTER(Effect) {
    t.Field("power", &Effect::power);
}
TUMBLE_REGISTER(Burn) {
    // `power` is registered with Effect alone, so Burn gets it through its base and lists just
    // what it adds.
    t.Base<Effect>().Field("ticks", &Burn::ticks);
}
TUMBLE_REGISTER(Palette) {
    t.Base<Asset>()
        .Field("colors", &Palette::colors)
        .Field("mood", &Palette::mood)
        .Field("fallback", &Palette::fallback);
}
TUMBLE_REGISTER(Spinner) {
    t.Base<Component>()
        .Field("speed", &Spinner::speed)
        .Field("count", &Spinner::count)
        .Field("total", &Spinner::total)
        .Field("bits", &Spinner::bits)
        .Field("weight", &Spinner::weight)
        .Field("label", &Spinner::label)
        .Field("axis", &Spinner::axis)
        .Field("turn", &Spinner::turn)
        .Field("mood", &Spinner::mood)
        .Field("stats", &Spinner::stats)
        .Field("steps", &Spinner::steps)
        .Field("effects", &Spinner::effects)
        .Field("target", &Spinner::target)
        .Field("peer", &Spinner::peer)
        .Field("palette", &Spinner::palette)
        .Field("prefab", &Spinner::prefab)
        .Field("mask", &Spinner::mask)
        .Field("onSpin", &Spinner::onSpin)
        .Field("onCount", &Spinner::onCount)
        .Method("Hit", &Spinner::Hit)
        .Method("Add", &Spinner::Add)
        .Method("SetMood", &Spinner::SetMood);
}

}  // namespace tumble::testing
