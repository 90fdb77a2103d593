// The stream connection over the operating system's sockets. Connecting replaces the
// descriptor; the game-server client makes sure that no receive is running on the old one.
#pragma once

#include "network/CommonSocket.h"

class DefaultSocket : public CommonSocket {
  public:
    DefaultSocket() = default;
    DefaultSocket(const DefaultSocket&) = delete;
    DefaultSocket& operator=(const DefaultSocket&) = delete;
    ~DefaultSocket() override;

    bool connectSocket(const char* host, int port) override;
    int readData(std::vector<char>& buffer, int size) override;
    int sendData(const char* data, int length) override;
    int closeSocket() override;
    int getPeerSock() override { return peerSock; }

    // The whole buffer, continuing after partial sends; a closed peer fails the send instead of
    // raising a signal. The count sent, or -1.
    static int sendAll(int descriptor, const char* data, int length);

  private:
    // Closes the descriptor of an earlier attempt, if any, and keeps `descriptor` instead.
    void replaceSock(int descriptor);

    int peerSock = -1;
    int optionValue = 0;
    int optionLength = 0;
    int sock = -1;
};
