#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tumble {

// The runtime's math types. Single precision throughout, as the game computes.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z; identity is Quaternion(1, 0, 0, 0)

// An RGBA colour with components in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// A vector whose length is this or less normalises to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Squared-length threshold below which a vector counts as zero.
inline constexpr float kSqrZeroEpsilon = 9.99999944e-11f;

float Magnitude(Vector2 v);
float Magnitude(Vector3 v);
float SqrMagnitude(Vector2 v);
float SqrMagnitude(Vector3 v);
Vector2 Normalized(Vector2 v);  // zero when the length is kNormalizeEpsilon or less
Vector3 Normalized(Vector3 v);
float Distance(Vector2 a, Vector2 b);
float Distance(Vector3 a, Vector3 b);
float Dot(Vector2 a, Vector2 b);
float Dot(Vector3 a, Vector3 b);
float Cross(Vector2 a, Vector2 b);  // z of the 3D cross product
Vector3 Cross(Vector3 a, Vector3 b);
float Lerp(float a, float b, float t);  // t clamped to 0..1
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
float Clamp(float value, float min, float max);
int32_t Clamp(int32_t value, int32_t min, int32_t max);
float Clamp01(float value);
float Atan2Deg(float y, float x);  // degrees in (-180, 180]

// Round half to even, in single precision, as the stats and counters round. The three roundings saturate at
// the int32_t limits and give 0 for NaN.
int32_t RoundToInt(float value);
int32_t CeilToInt(float value);
int32_t FloorToInt(float value);

// Rotations. The world is left-handed, y up, z forward, x right; a positive angle turns clockwise when looking
// along the axis, so a yaw of +90 turns forward (0, 0, 1) into right (1, 0, 0).
// Euler angles in degrees, applied about z, then x, then y (so a rotation reads yaw-pitch-roll).
Quaternion Euler(Vector3 degrees);
Quaternion Euler(float x, float y, float z);
// The inverse of Euler, each component in [0, 360). Pitch comes back in [0, 90] or [270, 360); at a pitch of
// exactly +-90 (gimbal lock) the roll is 0 and the yaw carries the whole turn about the vertical.
Vector3 EulerAngles(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);  // identity for a zero axis
// The shortest rotation taking the direction of `from` to that of `to`; identity if either is zero.
Quaternion FromToRotation(Vector3 from, Vector3 to);
// Turns forward (0, 0, 1) to `forward` and keeps up as close to `up` as it can; identity for a zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0, 1, 0));
Vector3 Rotate(Quaternion q, Vector3 v);
float Angle(Quaternion a, Quaternion b);  // degrees between two rotations
// An angle in degrees wrapped into (-180, 180].
float SignedAngle180(float degrees);

// A critically damped spring towards target that keeps its velocity between calls. It moves at most
// maxSpeed * smoothTime from the target per call and never overshoots it (the velocity is then zeroed).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// Gram-Schmidt: normalises `normal` and makes `tangent` normal to it and of unit length. A zero normal becomes
// (1, 0, 0); a tangent parallel to the normal becomes some unit vector normal to it.
void OrthoNormalize(Vector3& normal, Vector3& tangent);

}  // namespace math
}  // namespace tumble
