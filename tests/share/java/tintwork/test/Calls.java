package tintwork.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

// What the test plugin classes were asked, and how they answer. The test reads and sets these
// static members through JNI.
public final class Calls {
    // One line per call: "Class.method(arg1|arg2|...)".
    public static final List<String> log = new ArrayList<>();
    // Every argument string received, weakly: one still alive after a collection is held by
    // something else, such as a local reference the bridge never released.
    private static final List<WeakReference<String>> arguments = new ArrayList<>();

    public static boolean twitterInstalled = true;
    public static boolean instagramInstalled = true;
    public static final Set<String> granted = new HashSet<>();
    // The next call throws instead of answering.
    public static boolean throwNext = false;

    private Calls() {}

    public static void record(String call, String... args) {
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("plugin failure in " + call);
        }
        StringBuilder line = new StringBuilder(call).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append('|');
            line.append(args[i]);
            arguments.add(new WeakReference<>(args[i]));
        }
        log.add(line.append(')').toString());
    }

    public static int count() { return log.size(); }
    public static String get(int i) { return log.get(i); }
    public static void reset() {
        log.clear();
        arguments.clear();
        granted.clear();
        twitterInstalled = true;
        instagramInstalled = true;
        throwNext = false;
    }
    public static void grant(String permission) { granted.add(permission); }

    // Argument strings still reachable after garbage collection.
    public static int liveArguments() {
        for (int i = 0; i < 3; ++i) {
            System.gc();
            try { Thread.sleep(10); } catch (InterruptedException e) { }
        }
        int live = 0;
        for (WeakReference<String> r : arguments)
            if (r.get() != null) ++live;
        return live;
    }
}
