#include "platform/physics3d/detail/bullet_memory.h"

#include <array>
#include <cstdint>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace tumble::detail {

namespace {

// Each block starts with its size class; a freed one also links to the next free block of its class. Sixteen
// bytes keep the caller's part aligned as malloc's is.
struct alignas(16) Header {
    int32_t sizeClass;
    Header* next;
};
static_assert(sizeof(Header) == 16);

constexpr size_t kSmallest = 64;  // bytes with the header
constexpr int32_t kClasses = 11;  // 64 B to 64 KiB; larger blocks go to and from the system each time

struct Pool {
    std::array<Header*, kClasses> free{};
    BulletBlockCounts counts;
};

// Trivially destructible and never destroyed: Bullet objects freed during exit still find it.
Pool& ThePool() {
    static Pool pool;
    return pool;
}

int32_t ClassOf(size_t bytes) {
    int32_t sizeClass = 0;
    for (size_t capacity = kSmallest; capacity < bytes && sizeClass < kClasses; capacity <<= 1)
        ++sizeClass;
    return sizeClass;
}

void* Allocate(size_t size) {
    Pool& pool = ThePool();
    const int32_t sizeClass = ClassOf(size + sizeof(Header));
    Header* block = nullptr;
    if (sizeClass < kClasses && pool.free[static_cast<size_t>(sizeClass)]) {
        block = pool.free[static_cast<size_t>(sizeClass)];
        pool.free[static_cast<size_t>(sizeClass)] = block->next;
        ++pool.counts.reused;
    } else {
        const size_t bytes = sizeClass < kClasses ? kSmallest << sizeClass : size + sizeof(Header);
        block = static_cast<Header*>(::operator new(bytes));
        ++pool.counts.fromSystem;
    }
    block->sizeClass = sizeClass;
    block->next = nullptr;
    return block + 1;
}

void Free(void* memory) {
    if (!memory) return;
    Header* block = static_cast<Header*>(memory) - 1;
    if (block->sizeClass >= kClasses) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    block->next = pool.free[static_cast<size_t>(block->sizeClass)];
    pool.free[static_cast<size_t>(block->sizeClass)] = block;
}

[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
}();

}  // namespace

BulletBlockCounts BulletBlocks() {
    return ThePool().counts;
}

}  // namespace tumble::detail
