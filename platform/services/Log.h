#pragma once

// The layer's log: one line per call, from any thread. Lines go to a terminal
// only when the launcher asks for it; tests capture them with LogCapture.

#include <string>
#include <string_view>
#include <vector>

namespace stage {

// Priorities of the Android log, with the platform's own numbers.
constexpr int kAndroidLogVerbose = 2;
constexpr int kAndroidLogDebug = 3;
constexpr int kAndroidLogInfo = 4;
constexpr int kAndroidLogWarn = 5;
constexpr int kAndroidLogError = 6;
constexpr int kAndroidLogFatal = 7;

// Writes one printf-style line to the layer's log; a trailing line feed is dropped.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Writes one printf-style line to the Android log under a tag and a priority.
void androidLog(int priority, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Writes one printf-style line that the player must see even with a quiet
// log: it goes to the log and always to standard error.
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Shows every later line on standard error when on; off by default.
void setLogToTerminal(bool on);
bool logToTerminal();

// One line as written: the Android log's lines carry their tag and priority,
// the layer's log lines have an empty tag.
struct LogLine {
    std::string tag;
    int priority = kAndroidLogDebug;
    std::string text;
};

// Collects every line written while it lives (any thread); captures may nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line so far, in the order written.
    std::vector<LogLine> lines() const;
    // The texts of the lines so far, both logs together.
    std::vector<std::string> texts() const;
    // True when some line's text equals the given text.
    bool contains(std::string_view text) const;
    // True when some line's text holds the given part.
    bool containsPart(std::string_view part) const;
    // How many lines have the given text.
    int count(std::string_view text) const;
    void clear();

  private:
    friend class LogRouter;
    std::vector<LogLine> lines_;  // guarded by the log's own lock
};

}  // namespace stage
