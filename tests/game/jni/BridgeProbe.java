/** Game code run on the JVM's thread, and the game's log lines, from the probe library. */
final class BridgeProbe {
    private BridgeProbe() {}

    /** Runs the game's bridge calls; returns "storage path|ok" or "storage path|failed". */
    static native String runGameCode(String folder);

    /** With the pack at resources: "language|why|the menu's start word in it". */
    static native String languageInUse(String resources);

    static native void startLogCapture();

    /** The log lines since startLogCapture, one a line. */
    static native String capturedLog();
}
