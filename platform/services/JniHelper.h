#pragma once

// Access to the Java VM that hosts the game on Android: the VM itself, the
// calling thread's environment (attaching the thread when needed) and Java
// string conversion that keeps every character, those outside the basic plane
// included. On the desktop there is normally no VM, and these report so.

#include <jni.h>

#include <string>
#include <string_view>

namespace stage {

class JniHelper {
  public:
    // How getEnv() fared.
    enum class EnvStatus { ok, attached, noVm, attachFailed, versionUnsupported, failed };

    // Records the VM (from JNI_OnLoad); null forgets it. Safe from any thread.
    static void setJavaVM(JavaVM* vm);

    // The calling thread's environment at the given JNI version, attaching the
    // thread when the VM does not know it yet (it then stays attached). Null
    // when there is no VM or it fails; status, when given, says which.
    static JNIEnv* getEnv(EnvStatus* status = nullptr, jint version = JNI_VERSION_1_4);

    // The UTF-8 text of a Java string; the empty text for null.
    static std::string jstringToString(JNIEnv* env, jstring text);
    // A new local Java string holding the UTF-8 text; null when the VM fails.
    static jstring newJavaString(JNIEnv* env, std::string_view utf8);

    // The conversions underneath: malformed input becomes U+FFFD.
    static std::u16string utf8ToUtf16(std::string_view utf8);
    static std::string utf16ToUtf8(std::u16string_view utf16);
};

}  // namespace stage
