// Stands in for the app's configuration when the client is tested on its own.
#include "SocketTestHost.h"
#include "network/Socket.h"

std::string Socket::configuredHost() {
    return socket_test::configuredHost;
}
int Socket::configuredPort() {
    return socket_test::configuredPort;
}
int Socket::currentGameId() {
    return 10000;
}
void Socket::reportReadError() {
    ++socket_test::readErrors;
}
