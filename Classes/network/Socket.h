// The client of the game server: one stream connection carrying packet frames both ways. A
// network thread reads whole frames into a receive queue; the main thread takes one queued frame
// per dispatch tick, decodes it and broadcasts it to the packet handlers. Sends run on the
// caller's thread through a send queue. Connecting, dispatching and the login flows belong to the
// main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "network/CommonSocket.h"
#include "wire/ProtocolDefinitions.h"

namespace wire {
class ProtocolObject;
}

class Socket {
  public:
    static constexpr int kGameServerPort = 4123;
    // The network thread stops reading while this many frames, or this many bytes of frames,
    // wait for the main thread.
    static constexpr std::size_t kMaxQueuedFrames = 256;
    static constexpr std::size_t kMaxQueuedBytes = 16u << 20;

    // The app's client, made on first use: dispatches every 0.1 s on the director's scheduler,
    // registers the receive router and runs its network thread until the process exits.
    static Socket* getInstance();

    // A client that is not yet wired to the app: nothing is scheduled and no thread runs until
    // startNetworkThread. Tools and tests drive its dispatch themselves.
    Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    // Stops and joins the network thread.
    ~Socket();

    // Registers the receive router and starts the network thread.
    bool init();
    void startNetworkThread();
    void stopNetworkThread();

    // Connects to the configured game server and port, whatever the arguments (they are
    // logged); blocks the calling thread until it succeeds or fails.
    bool connect(const char* host, int port);
    bool isConnected() const { return connected.load(); }

    // Sends the packet when connected; the packet stays the caller's. True when its frame was
    // handed to the connection (a failure of the connection itself shows later, as a disconnect).
    bool sendPacket(wire::ProtocolObject* packet);
    // Marks the client disconnected and drops every frame waiting in either queue.
    void emptyRequestQueue();
    void onDisconnected();
    void onConnectionClose();

    // Decodes and broadcasts at most one queued frame; main thread.
    void dispatchResponseCallbacks(float dt);
    std::size_t queuedFrameCount() const;

    // The connection itself; the login flows shut it down before they connect again.
    std::unique_ptr<CommonSocket> socket;

  private:
    // What the app configures: the host and port to connect to (the port is the game server's
    // own unless a tool or test says otherwise), and the game id for the log.
    static std::string configuredHost();
    static int configuredPort();
    static int currentGameId();
    // Tells the app that a receive failed; called on the network thread.
    static void reportReadError();

    void networkThread(const std::stop_token& stop);
    void readPacket(const std::stop_token& stop);
    bool waitForQueueSpace(const std::stop_token& stop);
    // Receives exactly `count` bytes at the end of `frame`; the last receive's result, which is
    // 0 or negative when the connection ended.
    static long receiveInto(int descriptor, wire::WireBuffer& frame, std::size_t count);
    void onReceiveEnded(long result, std::uint64_t generation);
    void processSending();
    static int isDataError(wire::ProtocolObject* packet);
    static int isLostData(wire::ProtocolObject* packet, const wire::WireBuffer& frame);

    std::atomic<bool> sending{false};
    std::atomic<bool> connected{false};
    std::string host;
    int port = 0;
    std::mutex sendMutex;
    mutable std::mutex receiveMutex;
    std::deque<wire::WireBuffer> sendQueue;
    std::deque<wire::WireBuffer> receiveQueue;
    std::size_t receiveQueueBytes = 0;
    std::condition_variable_any receiveQueueSpace;

    // Held by the network thread while it reads a frame and by connect while it replaces the
    // descriptor, so a new connection never starts under a running receive. Each connect or
    // reset moves the generation on, so a receive that a reset ended is not reported as a loss.
    std::mutex connectionMutex;
    std::atomic<std::uint64_t> generation{0};
    std::jthread reader;
};
