#pragma once

// What the board played and sent during a test, and an optional stand-in for
// the host's answer to a sent move.

#include <functional>
#include <string>
#include <vector>

struct SentMove {
    std::string san;
    std::string team;
    bool operator==(const SentMove&) const = default;
};

struct FakeOutbound {
    std::vector<std::string> sounds;
    std::vector<SentMove> sent;
    std::function<void(const std::string& san, const std::string& team)> onSend;

    void clear() { *this = FakeOutbound(); }
};

FakeOutbound& fakeOutbound();
