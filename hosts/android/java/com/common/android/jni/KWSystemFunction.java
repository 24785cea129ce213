package com.common.android.jni;

/**
 * The game library's side of the system-function bridge. The host hands the game
 * its bridge object once the library is loaded, and takes it back before unloading;
 * the game then calls the bridge's methods by name (see HostBridge).
 */
public final class KWSystemFunction {
    private KWSystemFunction() {}

    /** Keeps a global reference to the bridge and looks its methods up. */
    public static native void nativeInit(Object bridge);

    /** Drops the bridge; later calls from the game are log lines only. */
    public static native void nativeDestroy();
}
