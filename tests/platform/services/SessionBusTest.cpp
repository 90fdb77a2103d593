#include "services/SessionBus.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDir.h"

namespace stage {
namespace {

// The name of the error that D-Bus's own library gives when asked for the
// session bus, or "" when it connects. The library reads the address once and
// keeps it until it is shut down, so each ask starts afresh.
std::string sessionBusError() {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    std::string name = dbus_error_is_set(&error) ? error.name : "";
    dbus_error_free(&error);
    if (connection) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
    dbus_shutdown();
    return name;
}

// With no bus named and none in the runtime folder, the library would start
// one for the display (here there is no display, so it only says it would);
// inside the guard it is given an address it cannot use and starts nothing.
TEST(SessionBus, WhereNoneIsThereTheLibraryIsKeptFromStartingOne) {
    testing::TempDir place;
    std::filesystem::create_directories(place.file("run"));
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");
    setenv("XDG_RUNTIME_DIR", place.file("run").c_str(), 1);
    ASSERT_FALSE(sessionBusIsThere());

    std::string inside;
    withoutStartingASessionBus([&inside] { inside = sessionBusError(); });
    EXPECT_EQ(inside, DBUS_ERROR_BAD_ADDRESS);
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "the environment is restored";
    EXPECT_NE(sessionBusError(), DBUS_ERROR_BAD_ADDRESS) << "outside, the library would start one";
}

TEST(SessionBus, ANamedBusIsLeftAsItIs) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    EXPECT_TRUE(sessionBusIsThere());
    std::string seen;
    withoutStartingASessionBus([&seen] { seen = std::getenv("DBUS_SESSION_BUS_ADDRESS"); });
    EXPECT_EQ(seen, "unix:path=/nonexistent/bus");
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/nonexistent/bus");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace stage
