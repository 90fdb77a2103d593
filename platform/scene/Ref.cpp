#include "scene/Ref.h"

#include <cassert>
#include <vector>

namespace stage {
namespace {

// Objects whose creator's count is released at the end of the frame.
std::vector<Ref*>& deferred() {
    static std::vector<Ref*> pool;
    return pool;
}

}  // namespace

Ref::~Ref() {
    if (alive_) *alive_ = false;
}

void Ref::retain() {
    assert(count_ > 0);
    ++count_;
}

void Ref::release() {
    assert(count_ > 0);
    if (--count_ == 0) delete this;
}

Ref* Ref::autorelease() {
    deferred().push_back(this);
    return this;
}

std::shared_ptr<bool> Ref::aliveFlag() {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

void drainDeferredRelease() {
    // Releasing may free objects whose destructors create and defer new ones;
    // those wait for the next drain.
    std::vector<Ref*> batch;
    batch.swap(deferred());
    for (Ref* object : batch) object->release();
}

}  // namespace stage
