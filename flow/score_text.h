#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Text;

// A score display that listens to ScoreAdd from its first frame until it is destroyed. Nothing raises
// ScoreAdd and no score is kept, so it writes nothing to its text.
class ScoreText : public Component {
public:
    Ref<Text> text;  // the Text on its own node, taken at creation

    void Refresh();
    void Refresh(int32_t score);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};

}  // namespace tumble
