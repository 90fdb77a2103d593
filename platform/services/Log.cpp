/*
 * Turns each printf-style call into one line of text and hands it to a single process-wide router,
 * which prints it to standard error if the terminal is on or the caller insists, and appends a
 * copy to every attached capture. Formatting is finished before the router's lock is taken. That
 * one mutex guards the terminal switch, the list of captures and the lines inside each capture, so
 * a capture's own readers go back through the router. A capture attaches itself when constructed
 * and detaches when destroyed.
 */
#include "services/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace stage {

// Routes each line to the terminal (when asked) and to every live capture.
class LogRouter {
  public:
    static LogRouter& instance() {
        static auto* router = new LogRouter;  // outlives static destructors
        return *router;
    }

    // Printing and capturing share one hold of the lock, so lines from several threads reach the
    // terminal and every capture in the same order.
    void write(const LogLine& line, bool always = false) {
        std::lock_guard lock(mutex_);
        if (terminal_ || always) {
            // A line without a tag prints as bare text, without its priority. With tag "Net",
            // priority 5 and text "slow" it prints "W/Net: slow".
            if (line.tag.empty()) {
                std::fprintf(stderr, "%s\n", line.text.c_str());
            } else {
                std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(line.priority), line.tag.c_str(),
                             line.text.c_str());
            }
        }
        for (LogCapture* capture : captures_) capture->lines_.push_back(line);
    }

    void attach(LogCapture* capture) {
        std::lock_guard lock(mutex_);
        captures_.push_back(capture);
    }
    // Waits for a write in progress, so once this returns no write can reach the capture. Its
    // destructor depends on that, because the lines are destroyed right after.
    void detach(LogCapture* capture) {
        std::lock_guard lock(mutex_);
        std::erase(captures_, capture);
    }
    // Runs fn with the lock held. The mutex is not recursive, so fn must not log or call the
    // router. The plain auto return type hands results back by value, never as a reference into
    // the guarded lines.
    template <typename Fn>
    auto withLines(const LogCapture& capture, Fn fn) const {
        std::lock_guard lock(mutex_);
        return fn(capture.lines_);
    }
    void clear(LogCapture& capture) {
        std::lock_guard lock(mutex_);
        capture.lines_.clear();
    }

    void setTerminal(bool on) {
        std::lock_guard lock(mutex_);
        terminal_ = on;
    }
    bool terminal() const {
        std::lock_guard lock(mutex_);
        return terminal_;
    }

  private:
    static char priorityLetter(int priority) {
        switch (priority) {
            case kAndroidLogVerbose:
                return 'V';
            case kAndroidLogDebug:
                return 'D';
            case kAndroidLogInfo:
                return 'I';
            case kAndroidLogWarn:
                return 'W';
            case kAndroidLogError:
                return 'E';
            case kAndroidLogFatal:
                return 'F';
            default:
                // Reached for numbers outside 2 to 7, since androidLog passes on its caller's
                // priority unchecked.
                return '?';
        }
    }

    mutable std::mutex mutex_;
    bool terminal_ = false;
    std::vector<LogCapture*> captures_;
};

namespace {

std::string format(const char* fmt, va_list args) {
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs a copy taken beforehand.
    va_copy(again, args);
    char small[512];
    const int needed = std::vsnprintf(small, sizeof small, fmt, args);
    std::string text;
    if (needed < 0) {
        // A negative result is a formatting error; the raw format string stands in so that the
        // line is not lost.
        text = fmt;
    } else if (static_cast<std::size_t>(needed) < sizeof small) {
        // The returned length leaves out the terminator: 511 characters fit in the buffer, 512 do
        // not.
        text.assign(small, static_cast<std::size_t>(needed));
    } else {
        // Room for the terminator that vsnprintf writes, cut off again below: 600 characters take
        // 601 bytes, then shrink to 600.
        text.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    // Drops one line feed at most, so "a\n\n" keeps its first.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    LogLine line{.tag = {}, .priority = kAndroidLogDebug, .text = format(fmt, args)};
    va_end(args);
    LogRouter::instance().write(line);
}

void androidLog(int priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    LogLine line{.tag = tag ? tag : "", .priority = priority, .text = format(fmt, args)};
    va_end(args);
    LogRouter::instance().write(line);
}

void warn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    LogLine line{.tag = {}, .priority = kAndroidLogWarn, .text = format(fmt, args)};
    va_end(args);
    LogRouter::instance().write(line, true);
}

void setLogToTerminal(bool on) {
    LogRouter::instance().setTerminal(on);
}
bool logToTerminal() {
    return LogRouter::instance().terminal();
}

LogCapture::LogCapture() {
    LogRouter::instance().attach(this);
}
LogCapture::~LogCapture() {
    LogRouter::instance().detach(this);
}

std::vector<LogLine> LogCapture::lines() const {
    // Copies the whole vector under the lock; later writes do not change the result.
    return LogRouter::instance().withLines(*this, [](const auto& all) { return all; });
}

std::vector<std::string> LogCapture::texts() const {
    return LogRouter::instance().withLines(*this, [](const auto& all) {
        std::vector<std::string> out;
        out.reserve(all.size());
        for (const auto& line : all) out.push_back(line.text);
        return out;
    });
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::containsPart(std::string_view part) const {
    return LogRouter::instance().withLines(*this, [part](const auto& all) {
        return std::any_of(all.begin(), all.end(), [part](const LogLine& line) {
            return line.text.find(part) != std::string::npos;
        });
    });
}

int LogCapture::count(std::string_view text) const {
    return LogRouter::instance().withLines(*this, [text](const auto& all) {
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [text](const LogLine& line) { return line.text == text; }));
    });
}

void LogCapture::clear() {
    LogRouter::instance().clear(*this);
}

}  // namespace stage
