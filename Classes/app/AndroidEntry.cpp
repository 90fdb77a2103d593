// The native side of the Java activity: the VM hand-over at library load and
// the one entry through which the activity sends its events.

#include <jni.h>

#include <string>

#include "app/JavaCall.h"
#include "services/JniHelper.h"
#include "services/MainThread.h"

namespace {

// The activity's native method androidCallC(int eventId, String text).
// Events change state that belongs to the main thread, so one that arrives on
// another thread is handed over there; on the main thread it is handled
// before the call returns.
void androidCallC(JNIEnv* env, jint eventId, jstring text) {
    std::string payload = stage::JniHelper::jstringToString(env, text);
    const int id = static_cast<int>(eventId);
    if (stage::isMainThread()) {
        JavaCall::handlerCallC(id, payload);
    } else {
        stage::runOnMainThread(
            [id, payload = std::move(payload)] { JavaCall::handlerCallC(id, payload); });
    }
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    stage::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    stage::JniHelper::setJavaVM(nullptr);
}

// The name that binds androidCallC to the activity class.
JNIEXPORT void JNICALL Java_velkor_chess_GameActivity_androidCallC(JNIEnv* env, jobject /*caller*/,
                                                                   jint eventId, jstring text) {
    androidCallC(env, eventId, text);
}

}  // extern "C"
