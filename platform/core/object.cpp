/*
 * Gives each Object a numbered slot when it is constructed and takes the slot back when it is
 * destroyed. Death bumps the slot's generation, so an index and generation kept by a Ref stop
 * matching even after the index is handed out again. Freed indexes are used up before the table
 * grows.
 */
#include "platform/core/object.h"

#include <vector>

#include "platform/core/type_info.h"

namespace tumble {
namespace detail {
namespace {

struct ObjectTable {
    std::vector<ObjectSlot> slots{1};  // slot 0 is the null id
    std::vector<uint32_t> free;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

void ObjectIdOf(const Object* object, uint32_t& index, uint32_t& generation) {
    index = object->index_;
    generation = object->generation_;
}

}  // namespace detail

Object::Object() {
    auto& table = detail::Table();
    if (!table.free.empty()) {
        index_ = table.free.back();
        table.free.pop_back();
    } else {
        index_ = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
        // Growing can move the vector's storage, so the pointer and size LookUpObject reads must
        // be refreshed here; reusing a freed slot moves nothing.
        detail::objectSlots = {table.slots.data(), static_cast<uint32_t>(table.slots.size())};
    }
    detail::ObjectSlot& slot = table.slots[index_];
    slot.object = this;
    generation_ = slot.generation;
}

Object::~Object() {
    auto& table = detail::Table();
    detail::ObjectSlot& slot = table.slots[index_];
    slot.object = nullptr;
    // A Ref holding index 5, generation 1 now reads null, and slot 5's next object gets generation
    // 2.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // zero is never a live generation
    table.free.push_back(index_);
}

const TypeInfo& Object::GetType() const {
    return TypeRegistry::Of(typeid(*this));
}

std::string Object::ToString() const {
    return std::string(Name());
}

}  // namespace tumble
