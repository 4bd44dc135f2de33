#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "player/rotate_mode.h"

namespace tumble {

// Turns its node every frame in scaled time. Continuous: the local rotation is multiplied by the Euler
// rates (rotateX, rotateY, rotateZ) x rotateSpeed x the frame time, in degrees (the default spins 90 degrees
// a second about y). PingPong: an angle moving at rotateSpeed degrees a second swings between -maxAngle and
// +maxAngle about the rates' direction, from the rotation the node had before its first frame.
class RotateMono : public Component {
public:
    float rotateX = 0;
    float rotateY = 90;
    float rotateZ = 0;
    float rotateSpeed = 1;
    float maxAngle = 45;
    RotateMode rotateMode = RotateMode::Continuous;
    Quaternion originalRotation{1, 0, 0, 0};
    float currentAngle = 0;
    int32_t pingPongDirection = 1;

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace tumble
