// The tools beside the game keep their results alone on standard output. The
// chess engine writes its search lines there and the layer's log can go to
// standard error: with `--log` a tool shows both on standard error, as the
// game's own `--log` shows them on the terminal; without it neither is shown.
#pragma once

#include <cstdio>

namespace tool_output {

// The stream for the tool's results: a private copy of standard output, which
// itself then goes nowhere, or to standard error beside the log when
// `showLog` is set. Null, with errno set, when no copy can be made.
FILE* takeStandardOutput(bool showLog);

}  // namespace tool_output
