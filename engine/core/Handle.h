#pragma once
// A reference to a scene object or component that reads as empty once the target is gone, so
// nothing ever dereferences a dead object.
#include <memory>

// Shared between a live object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    void* target = nullptr;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::shared_ptr<LifeToken> token, T* target) : _token(std::move(token)), _target(target) {}
    Handle(std::nullptr_t) {}

    T* Get() const { return _token && _token->target ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { _token.reset(), _target = nullptr; }

    template <class U>
    Handle<U> Cast() const {
        return Handle<U>(_token, dynamic_cast<U*>(Get()));
    }

private:
    std::shared_ptr<LifeToken> _token;
    T* _target = nullptr;
};
