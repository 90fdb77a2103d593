// Natives of the bridge test's activity class that reach inside the game
// library: they make the calling Java thread the main thread, run its queue,
// and read or call what the bridge changed or offers.

#include <jni.h>

#include <thread>

#include "app/GameConfigManager.h"
#include "app/InterfaceJNI.h"
#include "app/JavaCall.h"
#include "services/JniHelper.h"
#include "services/MainThread.h"
#include "services/UserDefault.h"

extern "C" {

// Gives the main-thread role to whichever thread Java calls this from, so it has to come before
// probePump, on the thread that will pump.
JNIEXPORT void JNICALL Java_velkor_chess_GameActivity_probeBecomeMainThread(JNIEnv*, jclass) {
    stage::setMainThread();
    stage::UserDefault::useStoreAt("");
}

// Runs the queue synchronously on the calling thread and hands the drain's int result straight to
// Java.
JNIEXPORT jint JNICALL Java_velkor_chess_GameActivity_probePump(JNIEnv*, jclass) {
    return stage::drainMainThreadQueue();
}

JNIEXPORT jstring JNICALL Java_velkor_chess_GameActivity_probeDeviceId(JNIEnv* env, jclass) {
    return stage::JniHelper::newJavaString(env, GameConfigManager::getInstance()->deviceId);
}

JNIEXPORT jstring JNICALL Java_velkor_chess_GameActivity_probeStored(JNIEnv* env, jclass,
                                                                     jstring key) {
    // The Java key is converted first, so the store is asked with a plain std::string.
    const std::string value = stage::UserDefault::getInstance().getStringForKey(
        stage::JniHelper::jstringToString(env, key));
    return stage::JniHelper::newJavaString(env, value);
}

JNIEXPORT void JNICALL Java_velkor_chess_GameActivity_probeOnCall(JNIEnv* env, jclass,
                                                                  jstring text) {
    JavaCall::onCall(stage::JniHelper::jstringToString(env, text));
}

JNIEXPORT void JNICALL Java_velkor_chess_GameActivity_probeOpenVideo(JNIEnv* env, jclass,
                                                                     jstring text) {
    // The converted string is a temporary that lives until the end of this statement, so the
    // pointer is valid only while openVideo runs.
    InterfaceJNI::openVideo(stage::JniHelper::jstringToString(env, text).c_str());
}

JNIEXPORT void JNICALL Java_velkor_chess_GameActivity_probeOnCallFromNativeThread(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring text) {
    // A JNIEnv belongs to one thread, so the jstring is converted in the capture, which runs on
    // the calling thread before the new one starts. The lambda carries only a std::string and
    // touches neither env nor jstring.
    std::thread caller(
        [text = stage::JniHelper::jstringToString(env, text)] { JavaCall::onCall(text); });
    // Java gets control back only after onCall has returned. Destroying a std::thread that is
    // still joinable would end the process.
    caller.join();
}

}  // extern "C"
