package com.common.android.jni;

/**
 * The host's bridge class, as the game library sees it. A host subclasses it with the
 * methods the game calls by name (see HostBridge), makes one object and calls nativeInit
 * on it once the library is loaded: that object becomes the game's bridge. nativeDestroy
 * takes it back before the library goes.
 */
public abstract class KWSystemFunction {
    protected KWSystemFunction() {}

    /** The game keeps a global reference to this object and looks its methods up. */
    public native void nativeInit();

    /** Drops the bridge; later calls from the game are log lines only. */
    public static native void nativeDestroy();
}
