#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace tumble {

template <typename Signature>
class Delegate;

// A callable with identity, so that it can be removed from a list again. Two delegates are equal when they
// call the same thing: the same method bound to the same object, the same free function, or copies of one
// callable object (a lambda gets a fresh identity when it is wrapped). An empty delegate is "null".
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
        auto owned = std::make_shared<std::decay_t<F>>(std::forward<F>(callable));
        instance_ = owned.get();
        owned_ = std::move(owned);
        thunk_ = [](void* instance, Args... args) -> R {
            return (*static_cast<std::decay_t<F>*>(instance))(std::forward<Args>(args)...);
        };
    }

    // A method bound to an object; every binding of the same method to the same object compares equal.
    // Careful: the delegate does not keep the object alive; its owner removes it before dying.
    template <auto Method, typename T>
    static Delegate Bind(T* object) {
        Delegate d;
        d.instance_ = const_cast<void*>(static_cast<const void*>(object));
        d.thunk_ = [](void* instance, Args... args) -> R {
            return (static_cast<T*>(instance)->*Method)(std::forward<Args>(args)...);
        };
        return d;
    }

    R operator()(Args... args) const { return thunk_(instance_, std::forward<Args>(args)...); }

    explicit operator bool() const { return thunk_ != nullptr; }
    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.thunk_ == b.thunk_ && a.instance_ == b.instance_;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

    // The object a bound method runs on (null for free functions' owners); for diagnostics.
    const void* Target() const { return instance_; }

private:
    void* instance_ = nullptr;
    R (*thunk_)(void*, Args...) = nullptr;
    std::shared_ptr<void> owned_;
};

}  // namespace tumble
