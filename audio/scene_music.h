#pragma once

#include <string>

#include "platform/scene/component.h"

namespace tumble {

// A scene's background music, set in content: when it starts, the clip at the resource path `music` plays
// through the audio manager, which goes on with it when it plays already (the next scene shares it) and
// replaces any other music. The clip is loaded when it first plays, not with the scene; without a path it
// does nothing.
class SceneMusic : public Component {
public:
    std::string music;

protected:
    void OnStart() override;
};

}  // namespace tumble
