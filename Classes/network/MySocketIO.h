// The delegate of a socket.io channel to the game server. The game never opens that channel:
// start does nothing and nothing asks for the instance, so the callbacks only log and keep the
// connection state they are told. Main thread.
#pragma once

#include <string>

#include "scene/Node.h"
#include "services/SocketIo.h"

class MySocketIO : public stage::Node, public stage::SocketIoDelegate {
  public:
    static MySocketIO* getInstance();

    void start();
    bool isConnected() const { return connected; }
    bool isConnecting() const { return connecting; }

    void onConnect(stage::SocketIoClient* client) override;
    void onMessage(stage::SocketIoClient* client, const std::string& data) override;
    void onClose(stage::SocketIoClient* client) override;
    void onError(stage::SocketIoClient* client, const std::string& data) override;

  private:
    MySocketIO() = default;

    bool connected = false;
    bool connecting = false;
};
