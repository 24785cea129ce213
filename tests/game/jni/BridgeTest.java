import com.common.android.jni.HostBridge;
import com.common.android.jni.KWSystemFunction;
import java.io.File;
import java.util.List;
import java.util.Locale;

/**
 * The JNI bridge on a real JVM: the game library is loaded as a device host loads
 * it, the host's bridge object hands itself over by calling its own nativeInit, and
 * game code reaches the bridge's methods; after nativeDestroy, and with a bridge that
 * lacks a method, nothing reaches Java and nothing crashes.
 *
 * The device's language reaches the game through the bridge too.
 *
 * usage: BridgeTest LIBORVANTA PROBE_LIBRARY STORAGE_DIR RESOURCES_DIR
 */
public final class BridgeTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) failures++;
    }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
        String storage = args[2];
        new File(storage).mkdirs();

        // The device reads Turkish: the dotted and dotless i's language.
        Locale.setDefault(Locale.forLanguageTag("tr-TR"));
        HostBridge bridge = new HostBridge(storage);
        bridge.nativeInit();
        String language = BridgeProbe.languageInUse(args[3]);
        check(bridge.calls().contains("getDeviceLanguages"), "the game asked for the device's languages");
        check(language.equals("tr|device languages tr-TR|Başla"),
                "the device's language chose the Turkish catalogue: " + language);
        String result = BridgeProbe.runGameCode("Orvanta");
        List<String> calls = bridge.calls();
        check(result.equals(storage + "|ok"), "the game read the storage path and saved: " + result);
        check(calls.contains("getSdCardPath"), "getSdCardPath reached the bridge");
        check(calls.contains("showMoreGame"), "showMoreGame reached the bridge");
        String refreshed = null;
        for (String c : calls) if (c.startsWith("refreshDCIM ")) refreshed = c.substring(12);
        check(refreshed != null && refreshed.startsWith(storage + "/Orvanta/")
                && refreshed.endsWith(".jpg"), "refreshDCIM got the album copy: " + refreshed);
        check(refreshed != null && new File(refreshed).isFile(), "the album copy exists");

        KWSystemFunction.nativeDestroy();
        BridgeProbe.startLogCapture();
        int before = bridge.calls().size();
        result = BridgeProbe.runGameCode("Orvanta");
        check(bridge.calls().size() == before, "after nativeDestroy nothing reaches the bridge");
        check(result.equals("|failed"), "without a bridge the path is empty: " + result);
        check(BridgeProbe.capturedLog().contains("SystemFunctionManager::showMoreGame() failed!"),
                "the missing bridge is logged");

        IncompleteBridge incomplete = new IncompleteBridge();
        BridgeProbe.startLogCapture();
        incomplete.nativeInit();
        String log = BridgeProbe.capturedLog();
        check(log.contains("from jni: get Method ShowMoreGame id Failed!"),
                "the failed lookup is logged: " + log.trim());
        result = BridgeProbe.runGameCode("Orvanta");
        check(incomplete.calls.isEmpty(), "an incomplete bridge is never called");
        check(result.equals("|failed"), "an incomplete bridge leaves the bridge unusable");
        KWSystemFunction.nativeDestroy();

        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
