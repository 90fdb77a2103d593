/*
 * Freezes the calendar clock at a fixed millisecond, steps it by hand and hands it back to real
 * time, which later tests rely on.
 */
#include "services/Clock.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

TEST(CalendarClock, ASetClockStandsStillAndSteps) {
    setCalendarMillis(1'700'000'000'123);
    EXPECT_EQ(calendarMillis(), 1'700'000'000'123);
    EXPECT_EQ(calendarNow().seconds, 1'700'000'000);
    // The 123 ms left after the whole seconds come back as 123'000 microseconds.
    EXPECT_EQ(calendarNow().microseconds, 123'000);
    advanceCalendarMillis(6'000);
    EXPECT_EQ(calendarMillis(), 1'700'000'006'123);
    useRealCalendar();
}

}  // namespace
}  // namespace stage
