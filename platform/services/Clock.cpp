/*
 * Serves calendar time from the system clock or from one atomic value that replaces it while set.
 * Setting, stepping and releasing the clock all go through that value, so readers need no lock.
 * The steady clock ignores it.
 */
#include "services/Clock.h"

#include <sys/time.h>

#include <atomic>
#include <chrono>

namespace stage {
namespace {

// The set calendar time in milliseconds, or kReal while the real clock runs.
constexpr std::int64_t kReal = INT64_MIN;
std::atomic<std::int64_t> setMillis{kReal};

CalendarTime realNow() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return {now.tv_sec, now.tv_usec};
}

// Division truncates toward zero, so a negative remainder borrows a second to keep microseconds in
// 0 to 999999: -1500 becomes -2 s and 500000 us.
CalendarTime fromMillis(std::int64_t millis) {
    std::int64_t seconds = millis / 1000;
    std::int64_t rest = millis % 1000;
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    return {seconds, rest * 1000};
}

std::int64_t toMillis(CalendarTime t) {
    return t.seconds * 1000 + t.microseconds / 1000;
}

}  // namespace

CalendarTime calendarNow() {
    // Loaded once, so the test and the conversion see the same value.
    const std::int64_t fixed = setMillis.load();
    return fixed == kReal ? realNow() : fromMillis(fixed);
}

std::int64_t calendarMillis() {
    return toMillis(calendarNow());
}

void setCalendarMillis(std::int64_t millis) {
    setMillis.store(millis);
}

void advanceCalendarMillis(std::int64_t millis) {
    std::int64_t current = setMillis.load();
    std::int64_t next = 0;
    do {
        next = (current == kReal ? toMillis(realNow()) : current) + millis;
    } while (!setMillis.compare_exchange_weak(current, next));
}

void useRealCalendar() {
    setMillis.store(kReal);
}

std::int64_t steadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace stage
