// What the thread sanitizer reports inside libraries it cannot see into
// (GLib's type system and D-Bus worker, the JVM's own threads); reports about
// our own code remain.
// The sanitizer looks this name up; it is reserved for that use.
extern "C" const char* __tsan_default_suppressions();  // NOLINT(bugprone-reserved-identifier)

extern "C" const char* __tsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "called_from_lib:libjvm.so\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "race:libjvm.so\n"
           "race:libglib-2.0.so.0\n"
           "race:libgio-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libsecret-1.so.0\n"
           "race:libgobject-2.0.so.0\n"
           "mutex:libgobject-2.0.so.0\n"
           "deadlock:libgobject-2.0.so.0\n"
           "deadlock:libglib-2.0.so.0\n"
           "deadlock:libgio-2.0.so.0\n";
}
