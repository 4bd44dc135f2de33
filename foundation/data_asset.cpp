#include "foundation/data_asset.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(ADataAsset) {
    t.Base<Asset>();
}

void ADataAsset::PlaySound(std::string /*_soundName*/) {}

}  // namespace tumble
