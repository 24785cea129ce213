/** The game on a headless view inside the JVM: the ceremony, its photo booth, its frames. */
final class CameraProbe {
    private CameraProbe() {}

    /** Launches the game with a made couple and opens the booth from the ceremony. */
    static native boolean openBooth(String resources, String data, String storage);

    /** A tap on the booth's shutter; false when there is none to tap. */
    static native boolean pressShutter();

    static native void stepFrames(int frames);

    /** "WxH" of the booth's photo and whether its save buttons show, or "none". */
    static native String photo();

    static native void shutdown();
}
