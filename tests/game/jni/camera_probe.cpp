// The game on a headless view inside the JVM, for the camera test: launched as the program
// launches it, the couple made, the ceremony shown and its camera button tapped, then the
// booth's shutter; frames stepped on the JVM's thread.
#include <jni.h>

#include <memory>
#include <string>

#include "PhotoBoothLayer.h"
#include "GameControl.h"
#include "GameData.h"
#include "CeremonyLayer.h"
#include "framework/GameScene.h"
#include "framework/WeddingStepHost.h"
#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "widgets/Button.h"

namespace {

// Owns the application from openBooth until shutdown, across separate calls from Java.
std::unique_ptr<lace::Application> g_app;

// Copies the characters before handing them back to the JVM. A null from GetStringUTFChars gives
// an empty string and nothing to release.
std::string text(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

// Every frame advances the game by a fixed 1/60 s, so 60 frames are one second of game time
// however long they really take.
void step(int frames) {
    for (int i = 0; i < frames; ++i)
        lace::Director::getInstance()->stepFrame(1.0f / 60, false);
}

// Presses and lifts at the node's centre, with a frame after each. The point is worked out once
// before the press, so the lift lands there even if the node moves.
void tap(lace::Node* node) {
    const lace::Size size = node->getContentSize();
    const lace::Vec2 at = node->convertToWorldSpace(lace::Vec2(size.width / 2, size.height / 2));
    auto* dispatcher = lace::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(lace::EventTouch::EventCode::BEGAN, 0, at);
    step(1);
    dispatcher->dispatchTouch(lace::EventTouch::EventCode::ENDED, 0, at);
    step(1);
}

// Null when there is no step host or when the current step is of another type, so callers also use
// it to ask which screen is showing.
template <typename T>
T* current() {
    StepHost* host = GameControl::getInstance().getStepHost();
    return host ? dynamic_cast<T*>(host->getCurrentStep()) : nullptr;
}

}  // namespace

// Goes from nothing to the open booth and gives up with false at the first stage that fails. The
// view and the file paths are set before the application is launched.
extern "C" JNIEXPORT jboolean JNICALL Java_CameraProbe_openBooth(JNIEnv* env, jclass,
                                                                 jstring resources, jstring data,
                                                                 jstring storage) {
    lace::RefPtr<lace::GLView> view(lace::GLViewHeadless::create(1080, 1920));
    if (!view) return JNI_FALSE;
    lace::Director::getInstance()->setOpenGLView(view.get());
    auto* files = lace::FileUtils::getInstance();
    files->setResourceRoot(text(env, resources));
    if (!files->setWritablePath(text(env, data))) return JNI_FALSE;
    files->setStorageRoot(text(env, storage));
    g_app.reset(laceCreateApplication());
    if (!g_app->applicationDidFinishLaunching()) return JNI_FALSE;
    step(1);

    GameData::clearData();
    // saveHumanPicture takes no argument and works on the figure set last, so each setHuman has to
    // come right before its save.
    GameData::setHuman(2);
    GameData::saveHumanPicture();
    GameData::setHuman(0);
    GameData::saveHumanPicture();
    GameScene* scene = GameScene::create();
    WeddingStepHost* host = WeddingStepHost::create();
    scene->setOper(host);
    GameControl::getInstance().changeScene(scene);
    step(2);
    GameControl::getInstance().goTo(StepId::Ceremony);
    step(2);
    CeremonyLayer* ceremony = current<CeremonyLayer>();
    // Checked before the tap, which would otherwise follow a null button.
    if (!ceremony || !ceremony->getButton(CeremonyLayer::kCamera)) return JNI_FALSE;
    tap(ceremony->getButton(CeremonyLayer::kCamera));
    step(1);
    return current<PhotoBoothLayer>() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jboolean JNICALL Java_CameraProbe_pressShutter(JNIEnv*, jclass) {
    PhotoBoothLayer* booth = current<PhotoBoothLayer>();
    Button* shutter = booth ? booth->getButton(PhotoBoothLayer::kShutter) : nullptr;
    // A hidden shutter is reported as false and not tapped, so true means the touch was really
    // sent.
    if (!shutter || !shutter->isVisible()) return JNI_FALSE;
    tap(shutter);
    return JNI_TRUE;
}

extern "C" JNIEXPORT void JNICALL Java_CameraProbe_stepFrames(JNIEnv*, jclass, jint frames) {
    step(frames);
}

// Sums up the booth in one string for the Java side: "none" without a photo, otherwise the size
// and whether the favorite button shows. A 640 by 480 photo with that button visible gives
// "640x480 saving".
extern "C" JNIEXPORT jstring JNICALL Java_CameraProbe_photo(JNIEnv* env, jclass) {
    PhotoBoothLayer* booth = current<PhotoBoothLayer>();
    lace::Sprite* photo = booth ? booth->getPhoto() : nullptr;
    if (!photo) return env->NewStringUTF("none");
    const lace::Size size = photo->getTexture()->getContentSize();
    Button* favorite = booth->getButton(PhotoBoothLayer::kFavorite);
    std::string out = std::to_string(static_cast<int>(size.width)) + "x" +
                      std::to_string(static_cast<int>(size.height)) +
                      (favorite && favorite->isVisible() ? " saving" : " not saving");
    return env->NewStringUTF(out.c_str());
}

extern "C" JNIEXPORT void JNICALL Java_CameraProbe_shutdown(JNIEnv*, jclass) {
    // The engine shuts down first, while the application object still exists.
    lace::shutdown();
    g_app.reset();
}
