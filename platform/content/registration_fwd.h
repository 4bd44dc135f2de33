#pragma once

// What a class header needs to let its registration reach its private members (see registration.h).

namespace tumble {

template <typename C>
class TypeBuilder;

}  // namespace tumble

// Placed in the body of class C: C's registration (TUMBLE_REGISTER(C), written in C's own namespace) may
// name C's private and protected members. Not for class templates.
#define TUMBLE_REGISTERED(C) friend void TumbleDescribe(::tumble::TypeBuilder<C>& t)
