/*
 * Opens a TCP connection by trying the resolved addresses in order, then moves bytes over the one
 * that answered. Two descriptors carry the state: sock is the latest one opened and the one this
 * class closes, while peerSock is set only after a connect succeeds and is the one used for
 * receiving and sending. Calls interrupted by a signal are repeated, so EINTR is not reported as a
 * failure.
 */
#include "network/DefaultSocket.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <string_view>

#include "services/Log.h"

namespace {

// Names under this domain never resolve, so they are refused without asking the resolver.
bool isReservedInvalid(std::string_view host) {
    while (!host.empty() && host.back() == '.') host.remove_suffix(1);
    std::string lower(host);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The dot matters: "Game.INVALID." is reduced to "game.invalid" and refused, while
    // "notinvalid" goes on to the resolver.
    return lower == "invalid" || lower.ends_with(".invalid");
}

#ifdef MSG_NOSIGNAL
// Without this flag, sending to a closed peer raises SIGPIPE, whose default action ends the
// process.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

}  // namespace

DefaultSocket::~DefaultSocket() {
    if (sock >= 0) ::close(sock);
}

bool DefaultSocket::connectSocket(const char* host, int port) {
    if (host == nullptr || isReservedInvalid(host)) {
        stage::log("ERROR, no such host\n");
        return false;
    }

    addrinfo hints{};
    // Asks for IPv4 and IPv6 addresses alike; the loop below tries both kinds.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    if (::getaddrinfo(host, std::to_string(port).c_str(), &hints, &results) != 0 ||
        results == nullptr) {
        stage::log("ERROR, no such host\n");
        return false;
    }

    // Every address of the host in turn, so that one family missing on this machine or
    // unreachable from it does not prevent a connection over another.
    bool created = false;
    bool connected = false;
    for (const addrinfo* address = results; address != nullptr && !connected;
         address = address->ai_next) {
        const int descriptor =
            ::socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (descriptor < 0) continue;
        created = true;
        replaceSock(descriptor);
#ifdef SO_NOSIGPIPE
        const int noSignal = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_NOSIGPIPE, &noSignal, sizeof noSignal);
#endif
        int result = 0;
        do {
            result = ::connect(sock, address->ai_addr, address->ai_addrlen);
        } while (result != 0 && errno == EINTR);
        connected = result == 0;
    }
    ::freeaddrinfo(results);

    // Tells a machine that could open no socket at all from a host that refused or never answered.
    if (!created) {
        stage::log("Unable to init socket");
        return false;
    }
    if (!connected) {
        stage::log("Unable to connect to server ");
        closeSocket();
        return false;
    }

    stage::log("Connect id %d", sock);
    // Set only now, so during the attempts above readData and sendData do not use a descriptor
    // that is still connecting.
    peerSock = sock;
    optionValue = 1;
    optionLength = sizeof optionValue;
    // Asked for as the server expects; the kernel may refuse this short form, and the
    // connection is used the same either way.
    if (::setsockopt(sock, SOL_SOCKET, SO_LINGER, &optionValue,
                     static_cast<socklen_t>(optionLength)) == 0) {
        stage::log("Option DONE!!");
    } else {
        stage::log("Option Error");
    }
    return true;
}

void DefaultSocket::replaceSock(int descriptor) {
    if (sock >= 0) ::close(sock);
    // Compared before sock changes: if the closed descriptor was the connected one, peerSock must
    // not keep its number, which the system may give to another file.
    if (peerSock == sock) peerSock = -1;
    sock = descriptor;
}

int DefaultSocket::readData(std::vector<char>& buffer, int size) {
    // The buffer keeps this size even when fewer bytes arrive, so only the returned count tells
    // how much of it is data.
    buffer.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    if (peerSock < 0) return -1;
    ssize_t received = 0;
    do {
        received = ::recv(peerSock, buffer.data(), buffer.size(), 0);
    } while (received < 0 && errno == EINTR);
    return static_cast<int>(received);
}

int DefaultSocket::sendData(const char* data, int length) {
    return sendAll(peerSock, data, length);
}

int DefaultSocket::sendAll(int descriptor, const char* data, int length) {
    if (descriptor < 0) return -1;
    int sent = 0;
    while (sent < length) {
        const ssize_t result =
            ::send(descriptor, data + sent, static_cast<std::size_t>(length - sent), kSendFlags);
        if (result < 0 && errno == EINTR) continue;
        // A failure midway also gives -1, so the caller cannot tell how much already went out.
        if (result <= 0) return -1;
        // For 1000 bytes of which the first send takes 600, the next starts at data + 600 and
        // offers 400.
        sent += static_cast<int>(result);
    }
    return sent;
}

int DefaultSocket::closeSocket() {
    // Before the first connect there is no descriptor to shut down.
    if (sock < 0) return 0;
    // The descriptor stays open and its number reserved; replaceSock or the destructor closes it
    // later.
    return ::shutdown(sock, SHUT_RDWR);
}
