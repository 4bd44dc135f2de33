#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "platform/content/field_codec.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/assert.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"

namespace tumble {

// Fills the description of class C: its base, its editable fields and its methods callable by name.
//
//   TUMBLE_REGISTER(Movement) {
//       t.Base<CoreComponent>()
//        .Field("facingDirection", &Movement::facingDirection)
//        .Method("AnimationFinishTrigger", &Movement::AnimationFinishTrigger);
//   }
//
// Declare the base whenever it has fields or methods of its own: lookups walk the declared bases.
//
// A field that content sets but game code must not write directly (one with a setter that does more, or
// state only content fills) stays private: the class names TUMBLE_REGISTERED(C) in its body
// (registration_fwd.h), which befriends its registration, and the registration names the private member
// like any other. The registration must then be written in the class's own namespace.
template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>, "Base<B>() names a base class of C");
        info_.bases.push_back({&TypeRegistry::Of<B>(), [](void* p) -> void* {
                                   return static_cast<void*>(static_cast<B*>(static_cast<C*>(p)));
                               }});
        return *this;
    }

    TypeBuilder& FullName(std::string fullName) {
        info_.fullName = std::move(fullName);
        return *this;
    }

    template <typename M, typename Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "the field belongs to C or one of its bases");
        FieldInfo field;
        field.name = std::move(name);
        field.read = [member](FieldTarget self, const Json& value, LoadContext& context) {
            FieldCodec<M>::Read(value, Self(self)->*member, context);
        };
        field.write = [member](FieldTarget self) { return FieldCodec<M>::Write(Self(self)->*member); };
        field.copy = [member](FieldTarget source, FieldTarget target, CloneContext& context) {
            FieldCodec<M>::Copy(Self(source)->*member, Self(target)->*member, context);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // A field whose value content must keep in a range: a value read that fails `valid` is a ContentError at
    // the field saying what was `expected` (a collider's size below zero, say).
    template <typename M, typename Owner>
    TypeBuilder& Field(std::string name, M Owner::*member, bool (*valid)(const M&), const char* expected) {
        Field(std::move(name), member);
        info_.fields.back().read = [member, valid, expected](FieldTarget self, const Json& value,
                                                             LoadContext& context) {
            M read = Self(self)->*member;  // a codec may fill only part of a value
            FieldCodec<M>::Read(value, read, context);
            if (!valid(read)) context.Fail(expected);
            Self(self)->*member = std::move(read);
        };
        return *this;
    }

    // Replaces how Instantiate copies the field registered last, for a field whose copy depends on other
    // state of the object (a resource the original owns, say).
    TypeBuilder& CopiedBy(void (*copy)(const C& source, C& target, CloneContext& context)) {
        info_.fields.back().copy = [copy](FieldTarget source, FieldTarget target, CloneContext& context) {
            copy(*Self(source), *Self(target), context);
        };
        return *this;
    }

    template <typename R, typename Owner>
    TypeBuilder& Method(std::string name, R (Owner::*method)()) {
        MethodInfo info;
        info.name = std::move(name);
        info.call = [method](Object& self, const Json*) { (Cast(self)->*method)(); };
        info_.methods.push_back(std::move(info));
        return *this;
    }

    template <typename R, typename Owner, typename A>
    TypeBuilder& Method(std::string name, R (Owner::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo info;
        info.name = std::move(name);
        info.takesArgument = true;
        info.argumentType = TypeRegistry::Of<Arg>().name;
        std::string methodName = info.name;
        info.call = [method, methodName](Object& self, const Json* argument) {
            Arg value{};
            if (argument && !argument->is_null()) {
                LoadContext context(fmt::format("call of {}", methodName), nullptr);
                FieldCodec<Arg>::Read(*argument, value, context);
            }
            (Cast(self)->*method)(value);
        };
        info.argumentTypeId = typeid(Arg);
        info.callWith = [method](Object& self, const void* value) {
            if (!value) {
                Arg none{};
                (Cast(self)->*method)(none);
            } else if constexpr (std::is_lvalue_reference_v<A> &&
                                 !std::is_const_v<std::remove_reference_t<A>>) {
                Arg copy = *static_cast<const Arg*>(value);  // the method may change its argument
                (Cast(self)->*method)(copy);
            } else {
                (Cast(self)->*method)(*static_cast<const Arg*>(value));
            }
        };
        info.readArgument = [](const Json& argument) -> std::shared_ptr<const void> {
            auto value = std::make_shared<Arg>();
            LoadContext context("argument", nullptr);
            FieldCodec<Arg>::Read(argument, *value, context);
            return value;
        };
        info_.methods.push_back(std::move(info));
        return *this;
    }

    TypeInfo& Info() { return info_; }

    // Registration entry point used by TUMBLE_REGISTER.
    static bool Run(const char* name, void (*describe)(TypeBuilder&)) {
        TypeInfo& info = TypeRegistry::Of<C>();
        info.name = name;
        info.fullName = name;
        TypeBuilder builder(info);
        describe(builder);
        TypeRegistry::Index(info);
        return true;
    }

private:
    static C* Self(FieldTarget target) {
        if constexpr (std::is_base_of_v<Object, C>) {
            // A field is reached through its object's own class or one of its bases, so the object is a C:
            // a plain downcast spares a search of the class tree per field read or copied, where the class
            // tree allows one.
            if constexpr (requires(Object * object) { static_cast<C*>(object); }) {
                TUMBLE_ASSERT(dynamic_cast<C*>(target.object) == static_cast<C*>(target.object),
                              "a field accessor was handed an object of another class");
                return static_cast<C*>(target.object);
            } else {
                return dynamic_cast<C*>(target.object);
            }
        } else {
            return static_cast<C*>(target.record);
        }
    }
    static C* Cast(Object& self) {
        if constexpr (std::is_base_of_v<Object, C>) {
            return dynamic_cast<C*>(&self);
        } else {
            static_assert(std::is_base_of_v<Object, C>, "methods callable by name belong to objects");
            return nullptr;
        }
    }

    TypeInfo& info_;
};

}  // namespace tumble

#define TUMBLE_DETAIL_CONCAT2(a, b) a##b
#define TUMBLE_DETAIL_CONCAT(a, b) TUMBLE_DETAIL_CONCAT2(a, b)

// Registers class Type under its own name (write it in the class's namespace, in the class's .cpp file).
#define TUMBLE_REGISTER(Type) TUMBLE_REGISTER_NAMED(Type, #Type)

// Registers a class under a given name (for template instances and classes named differently in content).
// The body is the one function TUMBLE_REGISTERED befriends.
#define TUMBLE_REGISTER_NAMED(Type, Name)                                                  \
    void TumbleDescribe(::tumble::TypeBuilder<Type>& t);                                   \
    [[maybe_unused]] static const bool TUMBLE_DETAIL_CONCAT(tumbleRegistered_, __LINE__) = \
        ::tumble::TypeBuilder<Type>::Run(Name, &TumbleDescribe);                           \
    void TumbleDescribe([[maybe_unused]] ::tumble::TypeBuilder<Type>& t)
