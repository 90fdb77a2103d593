/*
 * Duplicates descriptor 1 before redirecting it, so the returned stream keeps the original
 * destination while later writes to stdout reach the sink.
 */
#include "support/ToolOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include "services/Log.h"

namespace tool_output {

FILE* takeStandardOutput(bool showLog) {
    // Buffered text must leave first, or it would end up in the sink.
    std::fflush(stdout);
    const int results = ::dup(STDOUT_FILENO);
    if (results < 0) return nullptr;
    const int sink = showLog ? ::dup(STDERR_FILENO) : ::open("/dev/null", O_WRONLY);
    if (sink < 0 || ::dup2(sink, STDOUT_FILENO) < 0) {
        if (sink >= 0) ::close(sink);
        ::close(results);
        return nullptr;
    }
    ::close(sink);
    stage::setLogToTerminal(showLog);
    FILE* stream = ::fdopen(results, "w");
    if (!stream) ::close(results);
    return stream;
}

}  // namespace tool_output
