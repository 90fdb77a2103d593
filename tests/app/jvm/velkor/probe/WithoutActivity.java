package velkor.probe;

// A Java program whose class path lacks the activity: the game library's
// look-up of the activity class fails here. Run with the probe and the
// library as its two arguments; exits with status 1 when a check fails.
public class WithoutActivity {
    // Sets the connection state last reported, runs the library's
    // connectivity check and returns its answer ("true" or "false") followed
    // by the log lines written on the way, one per line.
    static native String probeCheckConnection(boolean lastReported);

    static int failures = 0;

    static void check(boolean condition, String what) {
        if (!condition) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }

    static boolean has(String[] lines, String line) {
        for (int i = 1; i < lines.length; i++) {
            if (lines[i].equals(line)) return true;
        }
        return false;
    }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);

        for (boolean lastReported : new boolean[] {true, false}) {
            // A look-up error left pending would be thrown when the native
            // call returns, and -Xcheck:jni would warn about the calls after it.
            String[] report = probeCheckConnection(lastReported).split("\n");
            check(report[0].equals(Boolean.toString(lastReported)),
                  "the check answers the state last reported (" + lastReported + "): " + report[0]);
            check(has(report, "Failed to find class of velkor/chess/GameActivity"),
                  "the failed class look-up is logged");
            check(!has(report, "callOut Done "), "no call is made without the class");
            check(has(report, "Call Android done"), "the request still ends normally");
        }

        if (failures == 0) {
            System.out.println("bridge checks without the activity passed");
        }
        System.exit(failures == 0 ? 0 : 1);
    }
}
