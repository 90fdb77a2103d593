#pragma once

// The socket.io client as the game sees it: a client handle and the delegate
// that hears its connection events. The layer ships no client; this interface
// lets a dormant delegate compile against it. Delegate calls would come on the
// main thread.

#include <functional>
#include <string>

namespace stage {

// A socket.io connection: emits named events and hands named incoming events
// to their handlers.
class SocketIoClient {
  public:
    using EventHandler = std::function<void(SocketIoClient* client, const std::string& data)>;

    virtual ~SocketIoClient() = default;
    // Calls handler whenever the server sends the named event.
    virtual void on(const std::string& eventName, EventHandler handler) = 0;
    // Sends a named event with its JSON arguments.
    virtual void emit(const std::string& eventName, const std::string& args) = 0;
    // Sends a plain message.
    virtual void send(const std::string& message) = 0;
    virtual void disconnect() = 0;
};

// Hears what happens to a client's connection.
class SocketIoDelegate {
  public:
    virtual ~SocketIoDelegate() = default;
    virtual void onConnect(SocketIoClient* client) = 0;
    virtual void onMessage(SocketIoClient* client, const std::string& data) = 0;
    virtual void onClose(SocketIoClient* client) = 0;
    virtual void onError(SocketIoClient* client, const std::string& data) = 0;
};

}  // namespace stage
