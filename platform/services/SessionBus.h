#pragma once

// The session bus as the bus libraries find it: named by
// DBUS_SESSION_BUS_ADDRESS, or waiting at $XDG_RUNTIME_DIR/bus. Where it is
// neither, a library that looks for it starts a bus of its own for the
// display, one that outlives the game: the layer asks for none there.

#include <functional>

namespace stage {

// True when a session bus is named or waits in the user's runtime folder.
bool sessionBusIsThere();

// Runs `work`. Where no session bus is there, a bus library that looks for
// one meanwhile is shown an address that leads nowhere, so that it fails at
// once and starts none; the environment is as it was afterwards. On the main
// thread, while no other thread reads the environment.
void withoutStartingASessionBus(const std::function<void()>& work);

}  // namespace stage
