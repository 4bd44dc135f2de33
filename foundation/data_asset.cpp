#include "foundation/data_asset.h"

#include "platform/core/registration.h"

namespace tumble {

TUMBLE_REGISTER(ADataAsset) {
    t.Base<Asset>();
}

void ADataAsset::PlaySound(std::string /*_soundName*/) {}

}  // namespace tumble
