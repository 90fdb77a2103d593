/*
 * Carries texts from native code into static void methods of the Java activity. A call gets the
 * JNI environment of the current thread, then the activity class and method id, and only then
 * makes the Java strings and calls. A failed look-up is logged and ends the call; the methods that
 * take texts return nothing, so their callers cannot tell.
 */
#include "app/InterfaceJNI.h"

#include <cstdarg>
#include <cstdio>

#include "services/JniHelper.h"
#include "services/Log.h"

namespace {

// In a JNI signature each Ljava/lang/String; is one text parameter and the final V a void result,
// so the signature must agree with the number of texts handed to callWithTexts.
constexpr const char* kOneTextSignature = "(Ljava/lang/String;)V";
constexpr const char* kTwoTextSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

__attribute__((format(printf, 1, 2))) void bridgeLog(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    // Writes at most 1023 characters and the terminator, so a longer line is cut. The result is
    // logged through "%s", so that a percent sign in a caller's text is not read as a format a
    // second time.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    stage::androidLog(stage::kAndroidLogDebug, InterfaceJNI::kLogTag, "%s", line);
}

// A pending Java exception makes every further JNI call but a few illegal;
// report it and clear it. True when there was one.
bool clearPendingException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    bridgeLog("Java exception cleared after %s", during);
    return true;
}

// Gives the environment of the calling thread, or null once the reason is logged. JNI ties the
// pointer to that thread, so it must not be handed to another.
JNIEnv* getJniEnv() {
    bridgeLog("CALL");
    stage::JniHelper::EnvStatus status = stage::JniHelper::EnvStatus::ok;
    JNIEnv* env = stage::JniHelper::getEnv(&status, JNI_VERSION_1_4);
    switch (status) {
        case stage::JniHelper::EnvStatus::ok:
        case stage::JniHelper::EnvStatus::attached:
            return env;
        case stage::JniHelper::EnvStatus::noVm:
            bridgeLog("No Java VM is available");
            return nullptr;
        case stage::JniHelper::EnvStatus::attachFailed:
            bridgeLog("Failed to get the environment using AttachCurrentThread()");
            return nullptr;
        case stage::JniHelper::EnvStatus::versionUnsupported:
            bridgeLog("JNI interface version 1.4 not supported");
            bridgeLog("Failed to get the environment using GetEnv()");
            return nullptr;
        case stage::JniHelper::EnvStatus::failed:
            break;
    }
    bridgeLog("Failed to get the environment using GetEnv()");
    return nullptr;
}

jclass findActivityClass(JNIEnv* env) {
    jclass found = env->FindClass(InterfaceJNI::kActivityClass);
    // The exception test comes first so that it also runs when the class is null: a failed
    // FindClass leaves an exception pending, and testing for null first would skip the clearing.
    if (clearPendingException(env, "the class look-up") || !found) {
        if (found) env->DeleteLocalRef(found);
        bridgeLog("Failed to find class of %s", InterfaceJNI::kActivityClass);
        return nullptr;
    }
    bridgeLog("success to find class of %s", InterfaceJNI::kActivityClass);
    return found;
}

// Makes the Java strings, calls the static void method with them and releases
// every local reference made on the way, the class included.
template <std::size_t N>
void callWithTexts(const JniMethodInfo& info, const char* const (&texts)[N], const char* name) {
    JNIEnv* env = info.env;
    jstring arguments[N] = {};
    // One string that cannot be made cancels the Java call, but the loop runs on and the slots
    // that were filled are still released below.
    bool ready = true;
    for (std::size_t i = 0; i < N; ++i) {
        arguments[i] = stage::JniHelper::newJavaString(env, texts[i] ? texts[i] : "");
        if (clearPendingException(env, "making a Java string") || !arguments[i]) ready = false;
    }
    if (ready) {
        // N is fixed at compile time, so only the matching branch is built. The other branch
        // passes exactly two arguments; three texts would need a branch of their own.
        if constexpr (N == 1) {
            env->CallStaticVoidMethod(info.classID, info.methodID, arguments[0]);
        } else {
            env->CallStaticVoidMethod(info.classID, info.methodID, arguments[0], arguments[1]);
        }
        clearPendingException(env, name);
    }
    // A thread attached from native code has no return to Java that would free its local
    // references, so they are released here, whether or not the call was made.
    for (jstring argument : arguments) {
        if (argument) env->DeleteLocalRef(argument);
    }
    env->DeleteLocalRef(info.classID);
}

}  // namespace

// Fills `info` only on success. The caller then owns info.classID, a local reference, and must
// release it; callWithTexts does so as its last step.
bool InterfaceJNI::getStaticMethodInfoJNI(JniMethodInfo& info, const char* name,
                                          const char* signature) {
    JNIEnv* env = getJniEnv();
    if (!env) return false;
    jclass activity = findActivityClass(env);
    if (!activity) return false;
    jmethodID method = env->GetStaticMethodID(activity, name, signature);
    if (clearPendingException(env, "the method look-up") || !method) {
        bridgeLog("Failed to find static method id of %s", name);
        env->DeleteLocalRef(activity);
        return false;
    }
    info.env = env;
    info.classID = activity;
    info.methodID = method;
    return true;
}

void InterfaceJNI::callOut(const char* text) {
    bridgeLog("callOut Start %s", text ? text : "");
    JniMethodInfo info;
    if (!getStaticMethodInfoJNI(info, "callOut", kOneTextSignature)) return;
    const char* const texts[] = {text};
    callWithTexts(info, texts, "callOut");
    // Also written when the Java method threw, because callWithTexts clears the exception and
    // reports nothing back.
    bridgeLog("callOut Done ");
}

void InterfaceJNI::showInformDialog(const char* first, const char* second) {
    JniMethodInfo info;
    if (!getStaticMethodInfoJNI(info, "showInformDialog", kTwoTextSignature)) return;
    const char* const texts[] = {first, second};
    callWithTexts(info, texts, "showInformDialog");
}

void InterfaceJNI::openVideo(const char* text) {
    bridgeLog("openVideo Start %s", text ? text : "");
    JniMethodInfo info;
    if (!getStaticMethodInfoJNI(info, "openVideo", kOneTextSignature)) return;
    const char* const texts[] = {text};
    callWithTexts(info, texts, "openVideo");
    bridgeLog("openVideo Done ");
}

void InterfaceJNI::closeVideo(const char* text) {
    const char* shown = text ? text : "";
    stage::log("closeVideo Start %s", shown);
    stage::log("closeVideo Start 1 %s", shown);
    JniMethodInfo info;
    if (!getStaticMethodInfoJNI(info, "closeVideo", kOneTextSignature)) {
        stage::log("closeVideo Start return");
        return;
    }
    stage::log("closeVideo Start 2 %s", shown);
    const char* const texts[] = {text};
    callWithTexts(info, texts, "closeVideo");
    stage::log("closeVideo Done ");
}

void InterfaceJNI::showP1(const std::string&, const std::string&) {}
