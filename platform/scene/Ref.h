#pragma once

// Reference counting for everything that lives in the scene graph: an
// intrusive count with retain and release, the frame's deferred release,
// counted and weak pointers. Main thread only.

#include <memory>
#include <utility>

namespace stage {

// Base of every counted object. A new object has a count of 1, owned by its
// creator; factories hand that count to the frame's deferred release, so a
// factory's result lives to the end of the frame unless something retains it.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one count; the object is deleted when none are left.
    void release();
    // Hands one count to the deferred release at the end of the frame.
    Ref* autorelease();
    int getReferenceCount() const { return count_; }

  protected:
    Ref() = default;

  private:
    template <class T>
    friend class WeakPtr;
    // Shared with weak pointers; cleared when the object dies.
    std::shared_ptr<bool> aliveFlag();

    int count_ = 1;
    std::shared_ptr<bool> alive_;
};

// Releases every object handed to the deferred release so far; the director
// calls it at the end of each frame.
void drainDeferredRelease();

// Constructs a T, runs its init with the arguments and hands it to the
// deferred release; null (and the object freed) when init fails.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A counted pointer: holds one count on its object while it points at it.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { *this = RefPtr(); }

  private:
    T* p_ = nullptr;
};

// A weak pointer: gives the object while it lives and null afterwards; holds
// no count.
template <class T>
class WeakPtr {
  public:
    WeakPtr() = default;
    WeakPtr(T* p) : p_(p), alive_(p ? p->aliveFlag() : nullptr) {}  // NOLINT
    T* get() const { return alive_ && *alive_ ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = WeakPtr(); }

  private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace stage
