#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/math/math.h"

namespace tumble::testing {

// A 64-bit FNV-1a hash over exact bit patterns, for golden runs: the same values give the same hash on every
// machine, compiler and build, and any changed bit (a float's last one, -0 for 0) changes it. Multi-byte
// values are taken least significant byte first, whatever the machine's byte order.
class StateHash {
public:
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Add(int64_t value) { Add(static_cast<uint64_t>(value)); }
    void Add(uint32_t value) { Add(static_cast<uint64_t>(value)); }
    void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void Add(bool value) { Byte(value ? 1 : 0); }
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
    void Add(double value) { Add(std::bit_cast<uint64_t>(value)); }
    // The length first, so that "ab" + "c" and "a" + "bc" differ.
    void Add(std::string_view text) {
        Add(static_cast<uint64_t>(text.size()));
        AddBytes(text);
    }
    void AddBytes(std::string_view bytes) {
        for (char c : bytes)
            Byte(static_cast<uint8_t>(c));
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Quaternion& q) {
        Add(q.w);
        Add(q.x);
        Add(q.y);
        Add(q.z);
    }

    uint64_t Value() const { return value_; }

private:
    void Byte(uint8_t byte) {
        value_ ^= byte;
        value_ *= 0x100000001b3ull;
    }

    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace tumble::testing
