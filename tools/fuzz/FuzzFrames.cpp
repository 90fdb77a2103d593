// Feeds whole frames, as a server could send them, to the packet factory and to the loader of the
// class each frame names. A frame either loads or is refused with a stream error; one that loads
// saves again, and the saved frame is a well-formed frame of the same class that loads back to
// the same fields.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "protocol/ProtocolObjectFactory.h"
#include "wire/ProtocolObject.h"
#include "wire/StreamError.h"

namespace {

std::string describe(const wire::WireBuffer& frame) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < frame.size() && i < 64; ++i) {
        text += kDigits[frame[i] >> 4];
        text += kDigits[frame[i] & 15];
        text += ' ';
    }
    return text;
}

uint32_t lengthWord(const wire::WireBuffer& frame) {
    return uint32_t{frame[0]} << 24 | uint32_t{frame[1]} << 16 | uint32_t{frame[2]} << 8 |
           uint32_t{frame[3]};
}

std::unique_ptr<wire::ProtocolObject> create(const wire::WireBuffer& frame) {
    return std::unique_ptr<wire::ProtocolObject>(
        game_protocol::ProtocolObjectFactory::create(frame));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const wire::WireBuffer frame(data, data + size);
    const std::unique_ptr<wire::ProtocolObject> packet = create(frame);
    if (!packet) return 0;
    FUZZ_EXPECT(frame.size() >= 5 && packet->classId() == frame[4], describe(frame));

    try {
        packet->load(frame);
    } catch (const wire::StreamError&) {
        return 0;
    }

    // Everything a peer can make us load, we can send: no string read in is too long to write.
    const wire::WireBuffer saved = packet->save();
    FUZZ_EXPECT(saved.size() >= 5 && saved[4] == frame[4], describe(frame));
    FUZZ_EXPECT(lengthWord(saved) == saved.size(), describe(frame));
    // Only the fields are written again, never more than were read.
    FUZZ_EXPECT(saved.size() <= frame.size(), describe(frame));

    const std::unique_ptr<wire::ProtocolObject> again = create(saved);
    FUZZ_EXPECT(again != nullptr, describe(frame));
    try {
        again->load(saved);
    } catch (const wire::StreamError& error) {
        FUZZ_EXPECT(!"a saved frame loads", describe(frame) + " / " + error.condition());
    }
    FUZZ_EXPECT(again->save() == saved, describe(frame));
    return 0;
}
