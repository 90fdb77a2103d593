#pragma once

// Opens a web address in the desktop's browser, starting the opener program
// directly with the address as its one argument (no shell reads it).

#include <string>

namespace stage {

// Asks the browser to show an http or https address; false, with a log line,
// when the address is refused or the opener cannot be started. Does not wait.
bool openUrl(const std::string& url);

// The program that opens addresses (xdg-open by default, looked up on PATH);
// for tests. The empty text restores the default.
void setUrlOpener(const std::string& program);

}  // namespace stage
