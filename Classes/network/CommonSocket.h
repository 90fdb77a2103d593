// The raw stream connection under the game-server client: connect, receive, send and close on
// one descriptor. The client's network thread receives while the main thread connects and
// sends; the client keeps the two apart.
#pragma once

#include <vector>

class CommonSocket {
  public:
    virtual ~CommonSocket() = default;

    // True once connected to the host on the port.
    virtual bool connectSocket(const char* host, int port) = 0;
    // Up to `size` bytes into the buffer, which is sized to `size` first; the count received,
    // 0 when the peer closed, negative on failure.
    virtual int readData(std::vector<char>& buffer, int size) = 0;
    // The whole of `data`; the count sent, or negative on failure.
    virtual int sendData(const char* data, int length) = 0;
    // Shuts the connection down both ways, so that a blocked receive returns.
    virtual int closeSocket() = 0;
    // The connected descriptor; negative when there is none.
    virtual int getPeerSock() = 0;
};
