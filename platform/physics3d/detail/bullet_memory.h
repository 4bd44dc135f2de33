#pragma once

// Internal: where Bullet's heap blocks come from.

#include <cstddef>

namespace tumble::detail {

// Bullet makes and frees small blocks as bodies come near each other and part (a pair's collision
// algorithm and its arrays), all through one allocation hook. The hook keeps freed blocks by size and hands
// them out again, so play that meets the same kinds of pairs again takes nothing from the system allocator.
// It is installed before main, before any Bullet object exists; Bullet runs on one thread here.
struct BulletBlockCounts {
    size_t fromSystem = 0;  // blocks taken from the system allocator (operator new)
    size_t reused = 0;      // blocks handed out again from those freed
};
BulletBlockCounts BulletBlocks();

}  // namespace tumble::detail
