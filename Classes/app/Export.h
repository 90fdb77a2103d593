// Marks the few classes and functions that the game library shows outside:
// the launcher drives the application through them, and so may the Java side.
#pragma once

#define VELKOR_EXPORT __attribute__((visibility("default")))
