#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class AudioClip;

// A scene's background music, set in content: when it starts, `music` plays through the audio manager, which
// goes on with it when it plays already (the next scene shares it) and replaces any other music. Without a
// clip it does nothing.
class SceneMusic : public Component {
public:
    Ref<AudioClip> music;

protected:
    void OnStart() override;
};

}  // namespace tumble
