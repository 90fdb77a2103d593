// The app's client: made on first use, ticked by the director's scheduler for the life of the
// process, and stopped before static destruction so that its thread never outlives what it uses.
#include <cstdlib>

#include "network/Socket.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace {
constexpr float kDispatchInterval = 0.1f;
}

Socket* Socket::getInstance() {
    static Socket* const instance = [] {
        auto* created = new Socket();
        stage::Director::getInstance()->getScheduler()->schedule(
            [created](float dt) { created->dispatchResponseCallbacks(dt); }, created,
            kDispatchInterval, false, "dispatchResponseCallbacks");
        created->init();
        std::atexit([] { Socket::getInstance()->stopNetworkThread(); });
        return created;
    }();
    return instance;
}
