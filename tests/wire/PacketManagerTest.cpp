/*
 * Checks how the packet manager registers handlers and passes a packet along them. Recording
 * handlers with a fixed answer are added in a chosen order, one packet is broadcast, and the
 * pointers they saw show who was asked: an answer of 1 ends the broadcast and 0 lets it go on. The
 * manager is shared by all tests, so every registered handler has to be removed again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "wire/PacketManager.h"

namespace {

// The least a packet needs to be instantiated; the handlers here look at its address and not its
// contents.
struct Blank final : wire::ProtocolObject {
    int classId() const override { return 0; }
    void load(const wire::WireBuffer&) override {}
    wire::WireBuffer save() const override { return {}; }
};

// Records the packets it is offered and answers with a fixed result.
class RecordingHandler : public wire::PacketHandler {
  public:
    explicit RecordingHandler(int result) : result_(result) {}
    int handlePacket(wire::ProtocolObject* packet) override {
        seen.push_back(packet);
        return result_;
    }
    std::vector<wire::ProtocolObject*> seen;

  private:
    int result_;
};

// The manager is process-wide; each test leaves it as it found it.
class PacketManagerTest : public testing::Test {
  protected:
    // Removes all three whether or not the test added them, which relies on removal of an
    // unregistered handler doing nothing.
    void TearDown() override {
        for (auto* handler : {&consumer, &passer, &other}) manager->removeHandler(handler);
    }
    wire::PacketManager* manager = wire::PacketManager::getInstance();
    RecordingHandler consumer{1};
    RecordingHandler passer{0};
    RecordingHandler other{1};
    Blank packet;
};

TEST_F(PacketManagerTest, IsOneInstance) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, wire::PacketManager::getInstance());
}

TEST_F(PacketManagerTest, BroadcastWithoutHandlersDoesNothing) {
    // There is nothing to compare: the test passes if the call returns.
    manager->broadcastPacket(&packet);
}

TEST_F(PacketManagerTest, TheFirstConsumerEndsTheBroadcast) {
    manager->addHandler(&consumer);
    manager->addHandler(&other);
    manager->broadcastPacket(&packet);
    EXPECT_EQ(consumer.seen, std::vector<wire::ProtocolObject*>{&packet});
    EXPECT_TRUE(other.seen.empty());
}

TEST_F(PacketManagerTest, AHandlerThatPassesLetsTheNextSeeTheSamePacket) {
    manager->addHandler(&passer);
    manager->addHandler(&consumer);
    manager->broadcastPacket(&packet);
    EXPECT_EQ(passer.seen, std::vector<wire::ProtocolObject*>{&packet});
    EXPECT_EQ(consumer.seen, std::vector<wire::ProtocolObject*>{&packet});
}

TEST_F(PacketManagerTest, AddingTwiceRegistersOnceAndRemovingAStrangerChangesNothing) {
    manager->addHandler(&passer);
    manager->addHandler(&passer);
    // `other` was never added, so `passer` must survive this call.
    manager->removeHandler(&other);
    manager->broadcastPacket(&packet);
    EXPECT_EQ(passer.seen.size(), 1u);

    manager->removeHandler(&passer);
    manager->broadcastPacket(&packet);
    EXPECT_EQ(passer.seen.size(), 1u);
}

// While it is asked, registers a newcomer; the newcomer joins the end of the running broadcast.
TEST_F(PacketManagerTest, AHandlerAddedDuringABroadcastIsAskedInTheSameBroadcast) {
    class Recruiter : public wire::PacketHandler {
      public:
        explicit Recruiter(wire::PacketHandler* newcomer) : newcomer_(newcomer) {}
        int handlePacket(wire::ProtocolObject*) override {
            wire::PacketManager::getInstance()->addHandler(newcomer_);
            return 0;
        }

      private:
        wire::PacketHandler* newcomer_;
    } recruiter(&other);

    manager->addHandler(&recruiter);
    manager->addHandler(&passer);
    manager->broadcastPacket(&packet);
    // The recruiter is local to the test body and is destroyed before TearDown, which does not
    // know it, so it must be unregistered here.
    manager->removeHandler(&recruiter);
    EXPECT_EQ(passer.seen, std::vector<wire::ProtocolObject*>{&packet});
    EXPECT_EQ(other.seen, std::vector<wire::ProtocolObject*>{&packet});
}

}  // namespace
