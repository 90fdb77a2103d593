// The raw calls from native code into the Java activity: static method
// look-up and the static void methods that take texts. Every call looks the
// class and method up afresh, releases each local reference it made, and
// clears any Java exception it meets, so the next call is always legal. Any
// native thread may call; a thread unknown to the Java VM is attached.
#pragma once

#include "app/Export.h"

#include <jni.h>

#include <string>

// What a static method look-up yields.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class VELKOR_EXPORT InterfaceJNI {
  public:
    // The class path of the activity.
    static constexpr const char* kActivityClass = "velkor/chess/GameActivity";
    // The tag of the bridge's Android log lines.
    static constexpr const char* kLogTag = "Zarvik";

    static bool getStaticMethodInfoJNI(JniMethodInfo& info, const char* name,
                                       const char* signature);
    static void callOut(const char* text);
    static void showInformDialog(const char* first, const char* second);
    static void openVideo(const char* text);
    static void closeVideo(const char* text);
    static void showP1(const std::string&, const std::string&);
};
