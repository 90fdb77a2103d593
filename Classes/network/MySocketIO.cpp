/*
 * Tracks the channel with two flags: a connect sets connected, a close or an error clears it, and
 * all three clear connecting; a message changes neither.
 */
#include "network/MySocketIO.h"

#include "services/Log.h"

MySocketIO* MySocketIO::getInstance() {
    // Created on the first call; later calls return the same object.
    static auto* const instance = new MySocketIO();
    return instance;
}

void MySocketIO::start() {}

void MySocketIO::onConnect(stage::SocketIoClient*) {
    stage::log("MySocketIO: connected");
    connected = true;
    connecting = false;
}

void MySocketIO::onMessage(stage::SocketIoClient*, const std::string& data) {
    stage::log("MySocketIO: message %s", data.c_str());
}

void MySocketIO::onClose(stage::SocketIoClient*) {
    stage::log("MySocketIO: closed");
    connected = false;
    connecting = false;
}

void MySocketIO::onError(stage::SocketIoClient*, const std::string& data) {
    stage::log("MySocketIO: error %s", data.c_str());
    connected = false;
    connecting = false;
}
