#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"

// Debug and sanitizer builds name the handlers a raise skips because their target died.
#if !defined(NDEBUG) && !defined(TUMBLE_DELEGATE_DIAGNOSTICS)
#define TUMBLE_DELEGATE_DIAGNOSTICS 1
#endif

namespace tumble {

template <typename Signature>
class Delegate;

namespace detail {

template <typename M>
struct MemberClass;
template <typename M, typename C>
struct MemberClass<M C::*> {
    using type = C;
};

// The text of a method named as a template argument ("Death::Die"), from the compiler's own spelling.
template <auto Method>
std::string_view MethodName() {
    std::string_view text = __PRETTY_FUNCTION__;
    size_t begin = text.find("Method = ");
    if (begin == std::string_view::npos) return text;
    begin += 9;
    size_t end = text.find_first_of(";]", begin);
    text = text.substr(begin, end - begin);
    if (text.starts_with('&')) text.remove_prefix(1);
    if (text.starts_with("tumble::")) text.remove_prefix(8);
    return text;
}

// Says once, in the log, that a raise skipped a handler whose target is gone (diagnostic builds).
void ReportSkippedHandler(std::string_view handler);

// The shared, non-atomic owner of a callable wrapped in a delegate. Delegates live on the main thread.
struct CallableBox {
    uint32_t refs = 1;
    void (*destroy)(CallableBox*) = nullptr;
};

template <typename F>
struct CallableOf : CallableBox {
    explicit CallableOf(F&& f) : callable(std::move(f)) {
        destroy = [](CallableBox* box) { delete static_cast<CallableOf*>(box); };
    }
    explicit CallableOf(const F& f) : callable(f) {
        destroy = [](CallableBox* box) { delete static_cast<CallableOf*>(box); };
    }
    F callable;
};

}  // namespace detail

// A callable with identity, so that it can be removed from a list again. Two delegates are equal when they
// call the same thing: the same method bound to the same object, the same free function, or copies of one
// callable object (a lambda gets a fresh identity when it is wrapped). An empty delegate is "null".
//
// A bound method's identity is the object and the method, whatever pointer type bound it: the object is
// taken as the subobject of the class that declares the method (so a derived, a base or an interface
// pointer to one object all land on the same address), and the call goes through one thunk per method.
// Careful: naming an override through the derived class (`&Derived::Run`) is another method than the base's
// virtual (`&Base::Run`); bind through the class that declares the operation.
//
// When the bound object is an Object, the delegate also keeps its slot in the object table, so that a
// raise can tell the target died (TargetAlive) without touching it.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    // A free function; compares by its address.
    Delegate(R (*function)(Args...))  // NOLINT(google-explicit-constructor)
    {
        if (!function) return;
        instance_ = reinterpret_cast<void*>(function);
        thunk_ = [](void* instance, Args... args) -> R {
            return reinterpret_cast<R (*)(Args...)>(instance)(std::forward<Args>(args)...);
        };
    }

    // Any other callable object (a lambda, a functor); this delegate and its copies share one identity.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                      !std::is_pointer_v<std::decay_t<F>> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& callable)  // NOLINT(google-explicit-constructor)
    {
        using Box = detail::CallableOf<std::decay_t<F>>;
        auto* box = new Box(std::forward<F>(callable));
        owned_ = box;
        instance_ = &box->callable;
        thunk_ = [](void* instance, Args... args) -> R {
            return (*static_cast<std::decay_t<F>*>(instance))(std::forward<Args>(args)...);
        };
    }

    // A method bound to an object; every binding of the same method to the same object compares equal.
    // The delegate does not keep the object alive; an event skips it once its target Object is destroyed.
    template <auto Method, typename T>
    static Delegate Bind(T* object) {
        using Owner = typename detail::MemberClass<decltype(Method)>::type;
        static_assert(std::is_convertible_v<T*, const volatile Owner*>,
                      "Bind<&C::Method>(object) needs an object of C or of a class derived from it");
        Delegate d;
        if (!object) return d;
        const Owner* self = object;
        d.instance_ = const_cast<void*>(static_cast<const void*>(self));
        d.thunk_ = &MethodThunk<Method>;
        const Object* target = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            target = object;
        } else if constexpr (std::is_polymorphic_v<T>) {
            target = dynamic_cast<const Object*>(object);
        }
        if (target) detail::ObjectIdOf(target, d.index_, d.generation_);
#if TUMBLE_DELEGATE_DIAGNOSTICS
        d.name_ = &detail::MethodName<Method>;
#endif
        return d;
    }

    Delegate(const Delegate& other) {
        CopyFrom(other);
    }
    Delegate(Delegate&& other) noexcept {
        MoveFrom(other);
    }
    Delegate& operator=(const Delegate& other) {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    Delegate& operator=(Delegate&& other) noexcept {
        if (this != &other) {
            Release();
            MoveFrom(other);
        }
        return *this;
    }
    ~Delegate() {
        Release();
    }

    R operator()(Args... args) const {
        return thunk_(instance_, std::forward<Args>(args)...);
    }

    explicit operator bool() const {
        return thunk_ != nullptr;
    }
    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.thunk_ == b.thunk_ && a.instance_ == b.instance_ && a.index_ == b.index_ &&
               a.generation_ == b.generation_;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) {
        return !a;
    }

    // This delegate, also skipped once `owner` dies when it has no target Object of its own (a lambda that
    // captures its owner, say). Equal to every other copy owned by the same object.
    Delegate OwnedBy(const Object& owner) const {
        Delegate d = *this;
        if (d.thunk_ && d.index_ == 0) detail::ObjectIdOf(&owner, d.index_, d.generation_);
        return d;
    }

    // False once the Object a method was bound to is destroyed; true for everything else.
    bool TargetAlive() const {
        return index_ == 0 || detail::LookUpObject(index_, generation_) != nullptr;
    }
    // The Object a method was bound to, while it lives.
    Object* TargetObject() const {
        return index_ ? detail::LookUpObject(index_, generation_) : nullptr;
    }

    // Logs, once per delegate and its copies, that a raise skipped it (diagnostic builds; nothing otherwise).
    void ReportSkipped() const {
#if TUMBLE_DELEGATE_DIAGNOSTICS
        if (reported_) return;
        reported_ = true;
        detail::ReportSkippedHandler(name_ ? name_() : std::string_view("a handler"));
#endif
    }

private:
    template <auto Method>
    static R MethodThunk(void* instance, Args... args) {
        using Owner = typename detail::MemberClass<decltype(Method)>::type;
        return (static_cast<Owner*>(instance)->*Method)(std::forward<Args>(args)...);
    }

    void CopyFrom(const Delegate& other) {
        instance_ = other.instance_;
        thunk_ = other.thunk_;
        index_ = other.index_;
        generation_ = other.generation_;
        owned_ = other.owned_;
        if (owned_) ++owned_->refs;
#if TUMBLE_DELEGATE_DIAGNOSTICS
        name_ = other.name_;
        reported_ = other.reported_;
#endif
    }
    void MoveFrom(Delegate& other) {
        CopyFrom(other);
        other.Release();
        other.instance_ = nullptr;
        other.thunk_ = nullptr;
        other.index_ = other.generation_ = 0;
    }
    void Release() {
        if (owned_ && --owned_->refs == 0) owned_->destroy(owned_);
        owned_ = nullptr;
    }

    void* instance_ = nullptr;
    R (*thunk_)(void*, Args...) = nullptr;
    uint32_t index_ = 0;  // the target Object's slot and generation; 0 when the target is no Object
    uint32_t generation_ = 0;
    detail::CallableBox* owned_ = nullptr;
#if TUMBLE_DELEGATE_DIAGNOSTICS
    std::string_view (*name_)() = nullptr;
    mutable bool reported_ = false;
#endif
};

}  // namespace tumble
