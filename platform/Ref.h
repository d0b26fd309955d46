// Weak handles to scene objects and components.
//
// The engine owns every object and component; game code holds Ref<T>, which
// reads empty once the thing it names has been destroyed (at the end of the
// frame of the destroy). Nothing in game code holds a raw pointer across frames.
//
// A Ref keeps the pointer beside its weak handle: things are destroyed only on
// the game's thread, so while the handle has not expired the pointer is good,
// and get() costs a load, not a count taken and given back.
#pragma once

#include <cstddef>
#include <memory>

namespace fh {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : p_(o.weak()), raw_(o.get()) {}
    // From a raw pointer to an engine-owned thing (anything deriving from
    // std::enable_shared_from_this through Object or Component).
    Ref(T* raw) {
        if (!raw) return;
        auto p = std::static_pointer_cast<T>(raw->sharedFromThisBase());
        p_ = p;
        raw_ = p.get();
    }

    T* get() const { return p_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !p_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return p_.expired(); }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }

    const std::weak_ptr<T>& weak() const { return p_; }

private:
    std::weak_ptr<T> p_;
    T* raw_ = nullptr;
};

// The static single-live-instance field of a game class: empty once the
// registered component's object is gone.
template <class T>
class Live {
public:
    Live& operator=(T* c) { ref_ = Ref<T>(c); return *this; }
    Live& operator=(std::nullptr_t) { ref_.reset(); return *this; }
    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    bool operator==(const T* c) const { return get() == c; }

private:
    Ref<T> ref_;
};

}  // namespace fh
