import com.common.android.jni.KWSystemFunction;
import java.util.ArrayList;
import java.util.List;

/** A bridge that lacks showMoreGame: the game must refuse it without crashing. */
public class IncompleteBridge extends KWSystemFunction {
    final List<String> calls = new ArrayList<>();

    public String getSdCardPath() {
        calls.add("getSdCardPath");
        return "/nowhere";
    }

    public void refreshDCIM(String path) {
        calls.add("refreshDCIM");
    }

    public void showNewsPopup() {
        calls.add("showNewsPopup");
    }
}
