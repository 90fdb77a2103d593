// A game server for tests: listens on a loopback port that the system picks, accepts the client,
// and sends and receives exactly the bytes a test scripts. Lives on the test's thread. Without a
// connection, sends do nothing and receives give nothing, so a test whose set-up failed fails
// instead of crashing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<uint8_t>;

class ScriptedServer {
  public:
    static constexpr const char* kAddress = "127.0.0.1";

    ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    ~ScriptedServer();

    bool listening() const { return listener_ >= 0; }
    // The port it listens on, 0 when it could not listen; why not is in `failure`.
    int port() const { return port_; }
    const std::string& failure() const { return failure_; }
    // Takes the next connection waiting; the earlier one stays open until closeClient.
    bool accept(std::chrono::milliseconds timeout = std::chrono::seconds(3));
    // Writes the bytes on the latest connection, or on an earlier one by its number (0 first).
    void send(const Bytes& bytes);
    void sendOn(std::size_t connection, const Bytes& bytes);
    // Reads exactly `count` bytes, or fewer when the time is up or the client closed.
    Bytes receive(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(3));
    // True when the client closed its side of the latest connection within the time.
    bool clientClosed(std::chrono::milliseconds timeout = std::chrono::seconds(3));
    void closeClient();
    // Aborts the latest connection, so that the client's next receive fails.
    void resetClient();

  private:
    int latest() const { return clients_.empty() ? -1 : clients_.back(); }

    int listener_ = -1;
    int port_ = 0;
    std::string failure_;
    std::vector<int> clients_;
};

// A loopback port that is held but never listened on, so a connect there is refused at once.
class ClosedPort {
  public:
    ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    ~ClosedPort();

    int port() const { return port_; }

  private:
    int descriptor_ = -1;
    int port_ = 0;
};

// Polls until the condition holds or the time is up; for waiting on the network, never on the
// game.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A frame as the wire carries it: length word, class id, fields.
Bytes frameOf(uint8_t classId, const Bytes& fields);
Bytes pingFrame(int32_t id);
