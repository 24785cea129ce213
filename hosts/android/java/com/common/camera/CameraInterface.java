package com.common.camera;

import java.util.ArrayList;
import java.util.List;

/**
 * The host's camera class, in the form a plain JVM can run. The game calls its static
 * methods by name; "capture" is answered as a device camera answers it, from a thread of
 * the host's own that reports the saved picture through pictureCaptureNative. Here the
 * picture "taken" is a file named beforehand (setPicture); what the game asked for is
 * recorded.
 */
public final class CameraInterface {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> reporters = new ArrayList<>();
    private static String picture;

    private CameraInterface() {}

    /** The game library's native entry: a picture was saved (ok) at path. Any thread. */
    public static native void pictureCaptureNative(boolean ok, String path);

    /** The file the next capture reports. */
    public static synchronized void setPicture(String path) {
        picture = path;
    }

    /** What the game asked for, in order. */
    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    /** Waits until every report begun has been made; returns the reporting threads. */
    public static List<Thread> awaitReports() throws InterruptedException {
        List<Thread> started;
        synchronized (CameraInterface.class) {
            started = new ArrayList<>(reporters);
        }
        for (Thread t : started) t.join();
        return started;
    }

    private static synchronized void record(String call) {
        calls.add(call);
        System.out.println("camera: " + call);
    }

    // --- called by the game -------------------------------------------------

    public static void openCamera() {
        record("openCamera");
    }

    public static void closeCamera() {
        record("closeCamera");
    }

    public static void switchCamera() {
        record("switchCamera");
    }

    public static void capture() {
        record("capture");
        final String taken;
        synchronized (CameraInterface.class) {
            taken = picture;
        }
        // A camera takes a moment, and never answers on the caller's thread.
        Thread reporter = new Thread(() -> {
            try {
                Thread.sleep(50);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            pictureCaptureNative(taken != null, taken);
        }, "camera-host");
        synchronized (CameraInterface.class) {
            reporters.add(reporter);
        }
        reporter.start();
    }
}
