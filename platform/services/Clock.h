#pragma once

// The calendar clock (dates and the time spent in the background), which tests
// can set and step, and the steady clock for measuring spans. Both are safe
// from any thread.

#include <cstdint>

namespace stage {

// A calendar instant as seconds and microseconds since 1970-01-01 UTC.
struct CalendarTime {
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;
};

// The calendar clock now: the real one, or the value that a test set.
CalendarTime calendarNow();
// The calendar clock now in milliseconds: seconds * 1000 + microseconds / 1000.
std::int64_t calendarMillis();

// Stops the calendar clock at the given milliseconds since 1970; it stands
// there until set again, advanced, or given back to the real clock.
void setCalendarMillis(std::int64_t millis);
// Moves a set calendar clock on (or back, for a negative step); a real one is
// first stopped at the present.
void advanceCalendarMillis(std::int64_t millis);
// Gives the calendar clock back to the real time.
void useRealCalendar();

// Milliseconds of a steady clock since an arbitrary start; never goes back.
std::int64_t steadyMillis();

}  // namespace stage
