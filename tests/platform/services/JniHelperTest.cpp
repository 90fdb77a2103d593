#include "services/JniHelper.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <thread>

namespace stage {
namespace {

// U+1F600 lies outside the basic plane: two UTF-16 units, four UTF-8 bytes,
// and six bytes in Java's modified UTF-8, which is why strings cross through UTF-16.
const std::string kGrin = "\xF0\x9F\x98\x80";

TEST(JavaStrings, Utf8AndUtf16ConvertBothWaysWithoutLosingACharacter) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Te.1766_dev", u"Te.1766_dev"},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC"},
        {kGrin, u"\U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JniHelper::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(JniHelper::utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    EXPECT_EQ(JniHelper::utf8ToUtf16(kGrin).size(), 2u);
}

TEST(JavaStrings, MalformedInputBecomesReplacementCharacters) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},            // an overlong NUL, as modified UTF-8 writes it
        {"\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate written as UTF-8
        {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},  // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(JniHelper::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(JniHelper::utf16ToUtf8(u"x\xD83D"), "x\xEF\xBF\xBD");
    EXPECT_EQ(JniHelper::utf16ToUtf8(u"\xDE00y"), "\xEF\xBF\xBDy");
}

TEST(JavaVm, WithoutOneThereIsNoEnvironment) {
    JniHelper::setJavaVM(nullptr);
    JniHelper::EnvStatus status = JniHelper::EnvStatus::ok;
    EXPECT_EQ(JniHelper::getEnv(&status), nullptr);
    EXPECT_EQ(status, JniHelper::EnvStatus::noVm);
    EXPECT_EQ(JniHelper::jstringToString(nullptr, nullptr), "");
    EXPECT_EQ(JniHelper::newJavaString(nullptr, "x"), nullptr);
}

// One JVM for the whole test program: a process can host only one. The
// JVM's own use of memory faults defeats the address sanitizer's leak check,
// so that build goes without it.
JavaVM* startJvm() {
    static JavaVM* vm = []() -> JavaVM* {
#if defined(__SANITIZE_ADDRESS__)
        return nullptr;
#endif
        if (std::strlen(JVM_LIBRARY) == 0) return nullptr;
        void* library = dlopen(JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        if (!library) return nullptr;
        using Create = jint (*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<Create>(dlsym(library, "JNI_CreateJavaVM"));
        if (!create) return nullptr;
        // Without its performance file the VM leaves nothing behind in /tmp.
        JavaVMOption options[] = {{const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr},
                                  {const_cast<char*>("-XX:-UsePerfData"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;  // the newest that Android's jni.h names too
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (create(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
        return created;
    }();
    return vm;
}

TEST(JavaVm, StringsCrossIntoJavaAndBackWithEveryCharacter) {
    JavaVM* vm = startJvm();
    if (!vm) GTEST_SKIP() << "no JVM for this build";
    JniHelper::setJavaVM(vm);
    JniHelper::EnvStatus status{};
    JNIEnv* env = JniHelper::getEnv(&status);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(status, JniHelper::EnvStatus::ok);

    const std::string text = "Te." + kGrin + " caf\xC3\xA9";
    jstring java = JniHelper::newJavaString(env, text);
    ASSERT_NE(java, nullptr);
    EXPECT_EQ(env->GetStringLength(java), 10);  // the grin counts two units in Java
    const jchar* units = env->GetStringChars(java, nullptr);
    EXPECT_EQ(units[3], 0xD83D);
    EXPECT_EQ(units[4], 0xDE00);
    env->ReleaseStringChars(java, units);
    EXPECT_EQ(JniHelper::jstringToString(env, java), text);
    env->DeleteLocalRef(java);
    EXPECT_EQ(JniHelper::jstringToString(env, nullptr), "");
    JniHelper::setJavaVM(nullptr);
}

TEST(JavaVm, AThreadTheVmDoesNotKnowIsAttached) {
    JavaVM* vm = startJvm();
    if (!vm) GTEST_SKIP() << "no JVM for this build";
    JniHelper::setJavaVM(vm);
    JniHelper::EnvStatus first{};
    JniHelper::EnvStatus second{};
    bool converted = false;
    std::thread worker([&] {
        JNIEnv* env = JniHelper::getEnv(&first);
        JniHelper::getEnv(&second);
        if (env) {
            jstring s = JniHelper::newJavaString(env, kGrin);
            converted = JniHelper::jstringToString(env, s) == kGrin;
            env->DeleteLocalRef(s);
        }
        vm->DetachCurrentThread();
    });
    worker.join();
    EXPECT_EQ(first, JniHelper::EnvStatus::attached);
    EXPECT_EQ(second, JniHelper::EnvStatus::ok);
    EXPECT_TRUE(converted);
    JniHelper::setJavaVM(nullptr);
}

}  // namespace
}  // namespace stage
