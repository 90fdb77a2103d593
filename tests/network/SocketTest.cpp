/*
 * Runs the real client Socket against a ScriptedServer over loopback TCP. The client's network
 * thread cuts the byte stream into frames and queues them; the test thread scripts the server and
 * calls dispatchResponseCallbacks, which passes queued frames through PacketManager to the
 * RecordingHandler. Because two threads are involved, tests wait with eventually or dispatchUntil
 * before they check. PacketManager and the socket_test values are shared by the whole process, so
 * the fixture registers its handler and sets its address anew for each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedServer.h"
#include "SocketTestHost.h"
#include "network/DefaultSocket.h"
#include "network/Socket.h"
#include "protocol/SystemPackets.h"
#include "protocol/TransportPackets.h"
#include "services/Log.h"
#include "wire/PacketManager.h"

namespace {

// Keeps every broadcast packet as the frame it would save to.
class RecordingHandler : public wire::PacketHandler {
  public:
    int handlePacket(wire::ProtocolObject* packet) override {
        // Saving the parsed packet again means that a comparison with the sent bytes checks both
        // parsing and saving. It also leaves no pointer to the packet behind.
        frames.push_back(packet->save());
        return 1;
    }
    std::vector<Bytes> frames;
};

// A client with its network thread running, connected to a scripted server of its own.
class SocketTest : public testing::Test {
  protected:
    // The address must be set before connect, which takes it from socket_test and not from its
    // arguments. A failed assertion here skips the test body, but TearDown still runs, so the
    // handler is removed in that case too.
    void SetUp() override {
        wire::PacketManager::getInstance()->addHandler(&handler);
        server = std::make_unique<ScriptedServer>();
        ASSERT_TRUE(server->listening()) << server->failure();
        socket_test::configuredHost = ScriptedServer::kAddress;
        socket_test::configuredPort = server->port();
        if (reads) client.startNetworkThread();
        ASSERT_TRUE(client.connect("ignored", 80));
        ASSERT_TRUE(server->accept());
    }
    // PacketManager outlives the fixture and would otherwise keep a pointer to a destroyed
    // handler.
    void TearDown() override { wire::PacketManager::getInstance()->removeHandler(&handler); }

    // Runs dispatch ticks until `count` packets have been broadcast.
    bool dispatchUntil(std::size_t count) {
        return eventually([&] {
            client.dispatchResponseCallbacks(0.1f);
            return handler.frames.size() >= count;
        });
    }

    bool reads = true;
    stage::LogCapture log;
    RecordingHandler handler;
    // Members are destroyed in reverse order: the server goes first, then the client, so handler
    // and log outlive the client and its thread.
    Socket client;
    std::unique_ptr<ScriptedServer> server;
};

// The same without the network thread, so that nothing but a send notices the peer.
class SocketWithoutReaderTest : public SocketTest {
  protected:
    // The constructor runs before SetUp, which reads the flag.
    SocketWithoutReaderTest() { reads = false; }
};

TEST_F(SocketTest, FramesSplitAcrossReadsAndJoinedInOneArriveWholeOnePerTick) {
    // The cuts fall inside the length word, after 2 bytes, and inside the id, after 6. The pauses
    // make it likely that each piece arrives in a read of its own.
    const Bytes first = pingFrame(1);
    server->send(Bytes(first.begin(), first.begin() + 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    server->send(Bytes(first.begin() + 2, first.begin() + 6));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    server->send(Bytes(first.begin() + 6, first.end()));

    Bytes joined = pingFrame(2);
    const Bytes third = frameOf(100, {0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0, 2, '{', '}', 0, 0, 0, 0});
    joined.insert(joined.end(), third.begin(), third.end());
    server->send(joined);

    ASSERT_TRUE(eventually([&] { return client.queuedFrameCount() == 3; }));
    client.dispatchResponseCallbacks(0.1f);
    EXPECT_EQ(handler.frames.size(), 1u) << "one frame per tick";
    client.dispatchResponseCallbacks(0.1f);
    client.dispatchResponseCallbacks(0.1f);
    EXPECT_EQ(handler.frames, (std::vector<Bytes>{first, pingFrame(2), third}));
}

// Each bad word is followed directly by another length word, so skipping more or less than four
// bytes would misread the ping at the end.
TEST_F(SocketTest, BadLengthsAreSkippedAsFourBytesAndReadingGoesOn) {
    server->send({0x00, 0x00, 0x00, 0x03});  // shorter than a header
    server->send({0x17, 0xD7, 0x84, 0x01});  // 400000001, beyond any frame
    server->send({0xFF, 0xFF, 0xFF, 0xFF});  // negative
    server->send(pingFrame(9));
    ASSERT_TRUE(dispatchUntil(1));
    EXPECT_EQ(handler.frames, std::vector<Bytes>{pingFrame(9)});
    EXPECT_EQ(log.count("bytesToRead = -1, false"), 1);
    EXPECT_FALSE(log.containsPart("bytesToRead = 3"));
    EXPECT_TRUE(client.isConnected());
}

TEST_F(SocketTest, ACloseInMidFrameDisconnectsOnceAndKeepsWhatWasQueued) {
    server->send(pingFrame(4));
    // Wait until the ping is queued, so that the close cannot overtake it.
    ASSERT_TRUE(eventually([&] { return client.queuedFrameCount() == 1; }));
    // Announces 20 bytes but delivers 7.
    server->send({0x00, 0x00, 0x00, 0x14, 0x64, 0x00, 0x00});
    server->closeClient();

    ASSERT_TRUE(eventually([&] { return !client.isConnected(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a few more polls
    EXPECT_EQ(log.count("___________________byteRead__1__ = 0, true"), 1);
    ASSERT_TRUE(dispatchUntil(1));
    EXPECT_EQ(handler.frames, std::vector<Bytes>{pingFrame(4)});
    client.dispatchResponseCallbacks(0.1f);
    EXPECT_EQ(handler.frames.size(), 1u) << "the cut frame is not delivered";

    game_protocol::PingPacket answer(4);
    client.sendPacket(&answer);
    EXPECT_FALSE(log.contains("sendPacket classId 7 ")) << "nothing is sent once disconnected";
}

TEST_F(SocketTest, AFailedReceiveIsReportedOnceAndAPeerCloseNever) {
    // The counter is never set back between tests, so only the difference counts.
    const int before = socket_test::readErrors.load();
    server->resetClient();
    ASSERT_TRUE(eventually([&] { return !client.isConnected(); }));
    EXPECT_EQ(log.count("___________________byteRead__0__ = -1, false"), 1);
    EXPECT_EQ(socket_test::readErrors.load(), before + 1);

    // The reader thread started in SetUp also serves this second connection. Now the server closes
    // normally, which the client reads as 0 and not as an error.
    ASSERT_TRUE(client.connect("ignored", 80));
    ASSERT_TRUE(server->accept());
    server->closeClient();
    ASSERT_TRUE(eventually([&] { return !client.isConnected(); }));
    EXPECT_EQ(socket_test::readErrors.load(), before + 1);
}

TEST_F(SocketTest, PingsOfAnyIdPassAndAShortPingIsDropped) {
    server->send(pingFrame(256));
    server->send(pingFrame(512));
    // Its length is consistent, 8 bytes in all, but that leaves three bytes for a four-byte id.
    // The stream stays aligned, so the ping after it must still arrive.
    server->send({0x00, 0x00, 0x00, 0x08, 0x07, 0x00, 0x00, 0x01});
    server->send(pingFrame(513));
    ASSERT_TRUE(dispatchUntil(3));
    client.dispatchResponseCallbacks(0.1f);
    EXPECT_EQ(handler.frames, (std::vector<Bytes>{pingFrame(256), pingFrame(512), pingFrame(513)}));
}

TEST_F(SocketTest, OnlyTheClassesAClientAcceptsReachTheHandlers) {
    server->send(frameOf(2, {0x01, 0, 0, 0, 0}));  // a good packet: a data error
    server->send(frameOf(8, {}));                  // no such class
    server->send(frameOf(153, {0, 0, 0, 0}));      // accepted, ignored by the router
    // The reader queues frames of any class, even the five-byte one without fields; the class is
    // judged at dispatch.
    ASSERT_TRUE(eventually([&] { return client.queuedFrameCount() == 3; }));
    for (int tick = 0; tick < 3; ++tick) client.dispatchResponseCallbacks(0.1f);
    EXPECT_EQ(handler.frames, std::vector<Bytes>{frameOf(153, {0, 0, 0, 0})});
    EXPECT_EQ(log.count("OBJECT NULL"), 1);
}

TEST_F(SocketTest, SendsWholeFramesAndLargeOnesToTheEnd) {
    game_protocol::PingPacket ping(5);
    client.sendPacket(&ping);
    EXPECT_EQ(server->receive(9), pingFrame(5));
    EXPECT_TRUE(log.contains("sendPacket classId 7 "));

    game_protocol::GameTransportPacket large;
    // Eight mebibytes, meant to be more than the socket buffers take at once. The server therefore
    // has to read on another thread while sendPacket is still writing.
    large.payload.assign(8u << 20, 'x');
    const Bytes expected = large.save();
    auto received = std::async(std::launch::async, [&] {
        return server->receive(expected.size(), std::chrono::seconds(10));
    });
    client.sendPacket(&large);
    EXPECT_EQ(received.get(), expected);
}

// Without a reader, only the failing send can tell that the peer is gone.
TEST_F(SocketWithoutReaderTest, SendingToAClosedPeerFailsWithoutASignalAndDisconnects) {
    server->closeClient();
    game_protocol::PingPacket ping(1);
    // The first send after the close can still succeed, since the kernel just buffers the bytes
    // and learns of the closed peer from its reply. Hence the repeats until one fails.
    EXPECT_TRUE(eventually([&] {
        client.sendPacket(&ping);
        return !client.isConnected();
    }));
    EXPECT_TRUE(log.contains("emptyRequestQueue"));
    log.clear();
    EXPECT_FALSE(client.sendPacket(&ping));
    EXPECT_TRUE(log.texts().empty()) << "ignored until the next connect";
}

// Resident memory from the Linux status file, or 0 when the line is not found. The number follows
// the six characters of the label, and stol skips the blanks before it and stops at the unit.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

TEST_F(SocketTest, ALengthWordAloneClaimsNoMemory) {
    const long before = residentKilobytes();
    server->send({0x11, 0xE1, 0xA3, 0x00, 0x64, 1, 2, 3, 4, 5});  // 300 000 000 bytes announced
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A buffer filled to the announced size would add about 293 000 kB; the limit is 51 200 kB.
    // Resident memory counts pages in use, so address space that is merely reserved does not show
    // up here.
    EXPECT_LT(residentKilobytes() - before, 50 * 1024);
    EXPECT_EQ(client.queuedFrameCount(), 0u);
}

TEST_F(SocketTest, AReconnectReadsOnlyTheNewConnection) {
    server->send(pingFrame(1));
    ASSERT_TRUE(dispatchUntil(1));

    ASSERT_TRUE(client.connect("again", 4123));
    ASSERT_TRUE(server->accept());
    EXPECT_TRUE(log.contains("connect to ip : again , port : 4123"));
    EXPECT_TRUE(log.contains("After: connect to  ip : 127.0.0.1, port : " +
                             std::to_string(server->port())));
    // The server still holds its end of connection 0, because accept leaves earlier ones open.
    // Sent before ping 3, so a client still reading the old connection would have the chance to
    // deliver it.
    server->sendOn(0, pingFrame(2));  // the old connection, shut down by the client
    server->send(pingFrame(3));
    ASSERT_TRUE(dispatchUntil(2));
    EXPECT_EQ(handler.frames, (std::vector<Bytes>{pingFrame(1), pingFrame(3)}));
    EXPECT_FALSE(log.containsPart("byteRead")) << "a reconnect is not a lost connection";

    game_protocol::PingPacket ping(6);
    client.sendPacket(&ping);
    EXPECT_EQ(server->receive(9), pingFrame(6));
}

TEST_F(SocketTest, TheReaderWaitsWhileTheQueueIsFull) {
    // The 20 extra frames have to wait in the socket buffers until dispatching makes room.
    const std::size_t total = Socket::kMaxQueuedFrames + 20;
    Bytes burst;
    for (std::size_t i = 0; i < total; ++i) {
        const Bytes frame = pingFrame(static_cast<int32_t>(i));
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    server->send(burst);
    ASSERT_TRUE(eventually([&] { return client.queuedFrameCount() == Socket::kMaxQueuedFrames; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(client.queuedFrameCount(), Socket::kMaxQueuedFrames);

    // Each tick delivers at most one frame, with a millisecond between ticks and three seconds in
    // all, so a much larger kMaxQueuedFrames needs a longer limit.
    ASSERT_TRUE(dispatchUntil(total));
    for (std::size_t i = 0; i < total; ++i) {
        ASSERT_EQ(handler.frames[i], pingFrame(static_cast<int32_t>(i))) << i;
    }
}

TEST(SocketConnect, AnInvalidHostIsNoSuchHostAndNothingIsSentWhileDisconnected) {
    stage::LogCapture log;
    // The .invalid domain is reserved and never resolves. It is set here because earlier tests
    // leave the loopback address behind.
    socket_test::configuredHost = "game.velkor-chess.invalid";
    Socket client;
    EXPECT_FALSE(client.connect("x", 1));
    EXPECT_TRUE(log.contains("ERROR, no such host"));
    EXPECT_FALSE(client.isConnected());

    game_protocol::PingPacket ping(1);
    log.clear();
    client.sendPacket(&ping);
    EXPECT_TRUE(log.texts().empty());
}

TEST(SocketConnect, NobodyListeningIsUnableToConnect) {
    stage::LogCapture log;
    // Has to live until connect returns, as it keeps the port from going to a socket that might
    // listen.
    const ClosedPort nobody;
    socket_test::configuredHost = ScriptedServer::kAddress;
    socket_test::configuredPort = nobody.port();
    Socket client;
    EXPECT_FALSE(client.connect("x", 1));
    EXPECT_TRUE(log.contains("Unable to connect to server "));
}

TEST(DefaultSocketTest, ClosingBeforeAnyConnectTouchesNoDescriptor) {
    DefaultSocket socket;
    // -1 stands for no socket; 0 would be a real descriptor, usually standard input.
    EXPECT_EQ(socket.getPeerSock(), -1);
    EXPECT_EQ(socket.closeSocket(), 0);
}

}  // namespace
