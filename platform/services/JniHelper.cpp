/*
 * Holds the process's Java VM, gives the calling thread its JNI environment and converts strings
 * between Java and UTF-8. The VM pointer is one atomic shared by all threads, and getEnv() reports
 * noVm while it is null. Strings pass through UTF-16 in both directions, because JNI's own UTF-8
 * functions use a modified form that writes characters beyond U+FFFF as two surrogates.
 */
#include "services/JniHelper.h"

#include <atomic>

#include "scene/Utf8.h"

namespace stage {
namespace {

std::atomic<JavaVM*> javaVm{nullptr};

constexpr char32_t kReplacement = 0xFFFD;

// Where AttachCurrentThread is to store the thread's environment. The JDK's
// jni.h declares that parameter void**, Android's JNIEnv**; this converts to
// either, and to nothing else, so a header that asks for something different
// still fails to compile.
class EnvSlot {
  public:
    explicit EnvSlot(JNIEnv** env) : env_(env) {}
    operator JNIEnv**() const { return env_; }
    operator void**() const { return reinterpret_cast<void**>(env_); }

  private:
    JNIEnv** env_;
};

// Characters from U+10000 up become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// ten bits give 0xD83D and lower ten bits 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Decodes one UTF-8 character at text[i], moving i past it; a malformed
// sequence gives U+FFFD and moves past its first byte only.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    ++i;
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    // The lowest value that needs this many bytes; anything below it is an overlong form, such as
    // E0 80 80 for zero.
    char32_t smallest = 0;
    // C0 and C1 are left out because they could only begin overlong forms, and leads above F4
    // would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, c = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, c = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, c = lead & 0x07, smallest = 0x10000;
    } else {
        return kReplacement;
    }
    // Reads ahead with its own index, so i stays just past the lead byte if the sequence proves
    // bad. A text ending in E2 82 therefore gives two replacement characters, one for each byte.
    std::size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= text.size()) return kReplacement;
        const auto next = static_cast<unsigned char>(text[j]);
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    // Surrogate values are refused too, since they are not characters and would leave unpaired
    // units in the UTF-16 text.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    i = j;
    return c;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    javaVm.store(vm);
}

// Each way out reports exactly one status, and the result is null unless that status is ok or
// attached.
JNIEnv* JniHelper::getEnv(EnvStatus* status, jint version) {
    auto report = [status](EnvStatus s) {
        if (status) *status = s;
    };
    JavaVM* vm = javaVm.load();
    if (!vm) {
        report(EnvStatus::noVm);
        return nullptr;
    }
    JNIEnv* env = nullptr;
    switch (vm->GetEnv(reinterpret_cast<void**>(&env), version)) {
        case JNI_OK:
            report(EnvStatus::ok);
            return env;
        case JNI_EDETACHED:
            // Happens once for a thread that stays attached: its next call finds the environment
            // through GetEnv() and reports ok.
            if (vm->AttachCurrentThread(EnvSlot(&env), nullptr) != JNI_OK || !env) {
                report(EnvStatus::attachFailed);
                return nullptr;
            }
            report(EnvStatus::attached);
            return env;
        case JNI_EVERSION:
            report(EnvStatus::versionUnsupported);
            return nullptr;
        default:
            report(EnvStatus::failed);
            return nullptr;
    }
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    // The characters are not promised to end in a zero, so the length has to be asked for
    // separately.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return {};
    std::string utf8 = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars),
                                                       static_cast<std::size_t>(length)));
    // Must follow each successful GetStringChars(), and the characters may not be used after it,
    // so the conversion is finished first.
    env->ReleaseStringChars(text, chars);
    return utf8;
}

jstring JniHelper::newJavaString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    const std::u16string utf16 = utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                          static_cast<jsize>(utf16.size()));
}

std::u16string JniHelper::utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit: four bytes make a pair, and a
    // malformed byte makes one replacement.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) appendUtf16(out, decodeUtf8(utf8, i));
    return out;
}

std::string JniHelper::utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // An upper bound: a single unit needs at most three bytes, and a surrogate pair needs four for
    // its two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t c = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                // Reverses appendUtf16(): D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
                // U+1F600. The extra step of i skips the second half of the pair.
                c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                    (utf16[i + 1] - 0xDC00);
                ++i;
            } else {
                // Only the unpaired high surrogate is replaced; the unit after it is read on its
                // own in the next round.
                c = kReplacement;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            c = kReplacement;
        }
        utf8::append(out, c);
    }
    return out;
}

}  // namespace stage
