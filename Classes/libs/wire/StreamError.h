// The error that ends an encoding or decoding when a stream's precondition fails. It carries the
// condition that did not hold, as text, so the caller can log why a packet was dropped.
#pragma once

#include <stdexcept>
#include <string>

namespace wire {

class StreamError : public std::runtime_error {
  public:
    explicit StreamError(const char* condition)
        : std::runtime_error(std::string("packet stream: ") + condition), condition_(condition) {}

    // The failed condition alone, e.g. "available() >= sizeof(T)".
    const char* condition() const noexcept { return condition_; }

  private:
    const char* condition_;
};

// Throws StreamError with `condition` unless `holds`.
inline void require(bool holds, const char* condition) {
    if (!holds) throw StreamError(condition);
}

}  // namespace wire
