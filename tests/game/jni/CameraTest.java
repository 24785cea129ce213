import com.common.camera.CameraInterface;
import java.io.File;
import java.util.List;

/**
 * The camera over JNI on a real JVM: the game, loaded as a device host loads it, opens the
 * host's camera from the ceremony; the shutter calls the host's capture, which answers from
 * a Java thread of its own through pictureCaptureNative; the next frames show the picture
 * in the booth, upright although the file carries an Exif orientation.
 *
 * usage: CameraTest LIBORVANTA PROBE_LIBRARY RESOURCES DATA_DIR STORAGE_DIR PICTURE
 */
public final class CameraTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) failures++;
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        new File(args[3]).mkdirs();
        new File(args[4]).mkdirs();
        CameraInterface.setPicture(args[5]);

        BridgeProbe.startLogCapture();
        check(CameraProbe.openBooth(args[2], args[3], args[4]), "the booth opened");
        check(CameraInterface.calls().contains("openCamera"), "the ceremony opened the camera");
        check(BridgeProbe.capturedLog().contains("from jni: JNI: open method exit!"),
                "the open was logged as found");
        check(CameraProbe.photo().equals("none"), "no photo before the shutter");

        check(CameraProbe.pressShutter(), "the shutter was there");
        check(CameraInterface.calls().contains("capture"), "the shutter asked the host to capture");
        List<Thread> reporters = CameraInterface.awaitReports();
        check(reporters.size() == 1, "one report");
        check(!reporters.get(0).getName().equals(Thread.currentThread().getName()),
                "reported from a thread of the host's own: " + reporters.get(0).getName());
        check(CameraProbe.photo().equals("none"), "nothing before the next frame");

        CameraProbe.stepFrames(2);
        String photo = CameraProbe.photo();
        check(photo.equals("1200x1800 saving"), "the booth shows the picture upright: " + photo);
        check(CameraInterface.calls().contains("closeCamera"), "the camera was closed after it");
        String log = BridgeProbe.capturedLog();
        check(log.contains("Java_com_common_camera_CameraInterface_pictureCaptureNative 1 " + args[5]),
                "the report was logged");
        check(log.contains("captureEnd " + args[5]), "the main loop took it");

        CameraProbe.shutdown();
        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
