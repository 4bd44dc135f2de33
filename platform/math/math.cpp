#include "platform/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tumble::math {
namespace {

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Careful: converting an out-of-range or NaN float to int is undefined, so every rounding goes through here.
int32_t SaturateToInt(float rounded) {
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// Some unit vector normal to the unit vector n; picks the axis least aligned with n so the cross stays large.
Vector3 AnyPerpendicular(Vector3 n) {
    const Vector3 a = std::abs(n.x) < 0.57735f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return Normalized(Cross(n, a));
}

// An angle in degrees wrapped into [0, 360); -0 and values that round up to 360 come back as 0.
float Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f + 0.0f;
}

}  // namespace

float Magnitude(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Magnitude(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
float SqrMagnitude(Vector2 v) {
    return v.x * v.x + v.y * v.y;
}
float SqrMagnitude(Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Vector2 Normalized(Vector2 v) {
    const float length = Magnitude(v);
    return length > kNormalizeEpsilon ? v / length : Vector2(0);
}

Vector3 Normalized(Vector3 v) {
    const float length = Magnitude(v);
    return length > kNormalizeEpsilon ? v / length : Vector3(0);
}

float Distance(Vector2 a, Vector2 b) {
    return Magnitude(a - b);
}
float Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
Vector3 Cross(Vector3 a, Vector3 b) {
    return glm::cross(a, b);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int32_t Clamp(int32_t value, int32_t min, int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Atan2Deg(float y, float x) {
    // In double so that a half turn comes out as exactly 180 rather than a float just above it.
    double degrees = std::atan2(static_cast<double>(y), static_cast<double>(x)) * kRad2DegD;
    if (degrees <= -180.0) degrees += 360.0;  // atan2(-0, -1) is -pi
    return static_cast<float>(degrees) + 0.0f;
}

int32_t RoundToInt(float value) {
    return SaturateToInt(std::nearbyint(value));
}
int32_t CeilToInt(float value) {
    return SaturateToInt(std::ceil(value));
}
int32_t FloorToInt(float value) {
    return SaturateToInt(std::floor(value));
}

Quaternion Euler(Vector3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3(0, 1, 0)) * AngleAxis(x, Vector3(1, 0, 0)) * AngleAxis(z, Vector3(0, 0, 1));
}

Vector3 EulerAngles(Quaternion q) {
    // Reads the angles off the matrix M = Ry(yaw) * Rx(pitch) * Rz(roll), where
    //   M[1][2] = -sin(pitch), M[0][2] / M[2][2] = tan(yaw), M[1][0] / M[1][1] = tan(roll).
    const double n = std::sqrt(static_cast<double>(q.w) * q.w + static_cast<double>(q.x) * q.x +
                               static_cast<double>(q.y) * q.y + static_cast<double>(q.z) * q.z);
    if (n == 0.0) return Vector3(0);
    const double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
    const double m00 = 1 - 2 * (y * y + z * z);
    const double m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z);
    const double m11 = 1 - 2 * (x * x + z * z);
    const double m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y);
    const double m22 = 1 - 2 * (x * x + y * y);

    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0, roll = 0;
    // Below this the roll and yaw axes coincide to within float precision of the input.
    if (cosPitch > 1e-6) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // With roll 0 the first column is (cos yaw, 0, -sin yaw) whatever the pitch.
        yaw = std::atan2(-m20, m00);
    }
    return Vector3(Wrap360(pitch * kRad2DegD), Wrap360(yaw * kRad2DegD), Wrap360(roll * kRad2DegD));
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Normalized(axis);
    if (unit == Vector3(0)) return Quaternion(1, 0, 0, 0);
    const double half = static_cast<double>(degrees) * kDeg2RadD * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return Quaternion(static_cast<float>(std::cos(half)), unit.x * s, unit.y * s, unit.z * s);
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Vector3(0) || b == Vector3(0)) return Quaternion(1, 0, 0, 0);
    const float d = Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Quaternion(1, 0, 0, 0);
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: any half turn about an axis normal to them will do.
        const Vector3 axis = AnyPerpendicular(a);
        return Quaternion(0, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos t, sin t * axis) normalises to (cos t/2, sin t/2 * axis).
    const Vector3 c = Cross(a, b);
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Normalized(forward);
    if (f == Vector3(0)) return Quaternion(1, 0, 0, 0);
    Vector3 right = Normalized(Cross(up, f));
    // An up along forward (or a zero up) gives no roll to keep: take the shortest turn onto forward.
    if (right == Vector3(0)) return FromToRotation(Vector3(0, 0, 1), f);
    const Vector3 trueUp = Cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Vector3 Rotate(Quaternion q, Vector3 v) {
    return q * v;
}

float Angle(Quaternion a, Quaternion b) {
    // From the relative rotation's half-angle via atan2, which keeps small angles accurate where acos would
    // not.
    const Quaternion r = glm::conjugate(a) * b;
    const double s = std::sqrt(static_cast<double>(r.x) * r.x + static_cast<double>(r.y) * r.y +
                               static_cast<double>(r.z) * r.z);
    const double c = std::abs(static_cast<double>(r.w));
    return static_cast<float>(2.0 * std::atan2(s, c) * kRad2DegD);
}

float SignedAngle180(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r <= -180.0f) r += 360.0f;
    return r + 0.0f;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;  // the target, pulled in to at most maxChange away
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

void OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = Normalized(normal);
    if (normal == Vector3(0)) normal = Vector3(1, 0, 0);
    tangent = Normalized(tangent - Dot(normal, tangent) * normal);
    if (tangent == Vector3(0)) tangent = AnyPerpendicular(normal);
}

}  // namespace tumble::math
