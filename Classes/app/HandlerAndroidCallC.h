// Handlers that events from the Java side may be forwarded to. Static
// functions; main thread.
#pragma once

#include <string>

class HandlerAndroidCallC {
  public:
    // The result of a social sign-in; this build has none to act on.
    static void LoginFacebook(const std::string& result);
};
