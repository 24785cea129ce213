// Game code the JVM test runs on its own thread: the bridge calls a screen makes,
// through the facade only, never the natives.
#include <jni.h>

#include <string>
#include <vector>

#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "lace/lace.h"

namespace {
// Filled by the log observer and kept between calls until startLogCapture empties it.
std::vector<std::string> g_lines;
// Below zero means that no observer has been added yet.
int g_observer = -1;
}  // namespace

// Answers "no picture" if the image can't be made, otherwise the storage path, a bar, and "ok" or
// "failed".
extern "C" JNIEXPORT jstring JNICALL Java_BridgeProbe_runGameCode(JNIEnv* env, jclass,
                                                                  jstring folder) {
    const char* chars = env->GetStringUTFChars(folder, nullptr);
    std::string name = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(folder, chars);

    std::string storage = SystemBridge::getSDCardPath();
    // Four bytes a pixel for 8 by 8 pixels, 256 bytes in all, alpha included.
    std::vector<unsigned char> rgba(8 * 8 * 4, 180);
    lace::RefPtr<lace::Image> picture = lace::adopt(new lace::Image());
    if (!picture->initWithRawData(rgba.data(), 8, 8)) return env->NewStringUTF("no picture");
    // Stays false unless the callback reports success before the result is put together, so a
    // callback that hasn't come reads as "failed".
    bool saved = false;
    SystemBridge::saveToAlbum(
        picture.get(), [&](bool ok) { saved = ok; }, name);
    // The save is the worker's; the frames that would tell it are not run here.
    lace::Worker::finish();
    SystemBridge::showMoreGame();
    std::string result = storage + "|" + (saved ? "ok" : "failed");
    return env->NewStringUTF(result.c_str());
}

extern "C" JNIEXPORT jstring JNICALL Java_BridgeProbe_languageInUse(JNIEnv* env, jclass,
                                                                    jstring resources) {
    const char* chars = env->GetStringUTFChars(resources, nullptr);
    // The resource root is set before the catalogue is first asked for here. A null string gives
    // an empty root.
    lace::FileUtils::getInstance()->setResourceRoot(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(resources, chars);
    lace::Catalogue& catalogue = lace::Catalogue::getInstance();
    std::string result =
        catalogue.language() + "|" + catalogue.because() + "|" + catalogue.translate("Start").text;
    return env->NewStringUTF(result.c_str());
}

extern "C" JNIEXPORT void JNICALL Java_BridgeProbe_startLogCapture(JNIEnv*, jclass) {
    g_lines.clear();
    // Adds the observer once; later calls only clear the lines. A second observer would record
    // every line twice.
    if (g_observer < 0)
        g_observer =
            lace::Log::addObserver([](const std::string& line) { g_lines.push_back(line); });
}

// Puts a newline after each line, the last one too, and gives an empty string when nothing was
// logged. The lines stay in place, so asking again returns them again.
extern "C" JNIEXPORT jstring JNICALL Java_BridgeProbe_capturedLog(JNIEnv* env, jclass) {
    std::string all;
    for (const auto& line : g_lines)
        all += line + "\n";
    return env->NewStringUTF(all.c_str());
}
