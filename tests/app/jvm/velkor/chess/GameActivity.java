package velkor.chess;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// The activity as the game library sees it: the one native entry, the static
// callOut that the library calls, and a few probe methods of the test's own
// that reach inside the library. Run with the library and the probe as its
// two arguments; exits with status 1 when a check fails.
public class GameActivity {
    static native void androidCallC(int eventId, String text);

    static native void probeBecomeMainThread();
    static native int probePump();
    static native String probeDeviceId();
    static native String probeStored(String key);
    static native void probeOnCall(String text);
    static native void probeOpenVideo(String text);
    static native void probeOnCallFromNativeThread(String text);

    static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    static int failures = 0;

    public static void callOut(String text) {
        calls.add(text);
        if (text.contains("refuse me")) {
            throw new IllegalStateException("the activity refuses this request");
        }
    }

    static void check(boolean condition, String what) {
        if (!condition) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }

    static String last() {
        return calls.isEmpty() ? "" : calls.get(calls.size() - 1);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        probeBecomeMainThread();

        // Outside the basic plane, an accent, a quote and a backslash.
        final String deviceId = "device-\uD83D\uDE00-\u00E9-\"q\"-\\";
        final String playerId = "player-\uD834\uDD1E";
        Thread sender = new Thread(() -> {
            androidCallC(1, deviceId);
            androidCallC(202, playerId);
            androidCallC(203, "secret-token");
            androidCallC(9, "");
            androidCallC(16, null);
        });
        sender.start();
        sender.join();

        check(calls.isEmpty(), "events from another thread wait for the main thread");
        check(probeDeviceId().isEmpty(), "nothing is handled off the main thread");
        int handled = probePump();
        check(handled == 5, "the main thread handles the five events, got " + handled);
        check(probeDeviceId().equals(deviceId), "the device id arrives intact: " + probeDeviceId());
        check(probeStored("onesignal_playerid").equals(playerId), "the push player id is stored intact");
        check(probeStored("onesignal_tokenid").equals("secret-token"), "the push token is stored");
        check(calls.size() == 1, "event 9 makes exactly one callOut, got " + calls.size());
        check(last().equals("{\"functionName\":9,\"params\":[]}"), "the connectivity request: " + last());

        probeOnCall("text-\uD83D\uDE00-\"-\\");
        check(last().equals("{\"functionName\":69,\"params\":[\"text-\uD83D\uDE00-\\\"-\\\\\"]}"),
              "an outgoing text arrives intact and escaped: " + last());

        // A Java exception in callOut, and a method that the activity lacks,
        // leave the next call legal.
        probeOnCall("refuse me");
        probeOpenVideo("clip");
        probeOnCall("after");
        check(last().equals("{\"functionName\":69,\"params\":[\"after\"]}"),
              "a call after a thrown exception and a failed look-up works: " + last());

        // A native thread unknown to the VM is attached for the call.
        probeOnCallFromNativeThread("from a native thread");
        check(last().equals("{\"functionName\":69,\"params\":[\"from a native thread\"]}"),
              "a native thread reaches callOut: " + last());

        if (failures == 0) {
            System.out.println("bridge checks passed");
        }
        System.exit(failures == 0 ? 0 : 1);
    }
}
