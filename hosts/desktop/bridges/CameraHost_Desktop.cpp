#include "desktop/bridges/CameraHost_Desktop.h"

#include "CameraHelper.h"
#include "lace/lace.h"
#include "lace/view/GLViewSDL.h"

namespace {

void hostCall(const char* op) {
    lace::log("host: %s", op);
    lace::Trace::Row("host").str("op", op).emit();
}

uint64_t frameNow() {
    return lace::Director::getInstance()->getTotalFrames();
}

bool inWindow() {
    return dynamic_cast<lace::GLViewSDL*>(lace::Director::getInstance()->getOpenGLView()) !=
           nullptr;
}

}  // namespace

CameraHost_Desktop::CameraHost_Desktop() {
    lace::Director::getInstance()->addResetHandler(this, [this] { attach(); });
    attach();
}

CameraHost_Desktop::~CameraHost_Desktop() {
    finishCapture(true);
    auto* director = lace::Director::getInstance();
    director->removeResetHandler(this);
    if (lace::Scheduler* scheduler = director->getScheduler()) scheduler->unscheduleUpdate(this);
}

void CameraHost_Desktop::attach() {
    // Before the main-loop queue's update (priority 0): a report made in a frame is handled
    // in that frame.
    lace::Director::getInstance()->getScheduler()->scheduleUpdate(this, -1, false,
                                                                  [this](float) { update(); });
}

std::function<void()> CameraHost_Desktop::findStaticMethod(const char* name) {
    const std::string method = name;
    if (method == "capture") return [this] { capture(); };
    if (method == "openCamera" || method == "closeCamera" || method == "switchCamera")
        return [method] { hostCall(method.c_str()); };
    return {};
}

bool CameraHost_Desktop::waitsForDrop() const {
    return _waitsForDrop.value_or(inWindow());
}

void CameraHost_Desktop::setPicture(const std::string& path) {
    _picture = path;
    if (!isCapturing() || !_waitingForDrop) return;
    lace::log("host: camera: the dropped picture %s is taken", path.c_str());
    _waitingForDrop = false;
    _answerFrame = frameNow();
}

void CameraHost_Desktop::capture() {
    hostCall("capture");
    // One picture at a time: an earlier capture still being answered is answered now.
    if (isCapturing()) finishCapture(false);
    _waitingForDrop = _picture.empty() && waitsForDrop();
    _answerFrame = frameNow() + (_waitingForDrop ? kDropWaitFrames : kAnswerFrames);
    if (_waitingForDrop)
        lace::log(
            "host: camera: drop a picture on the window within %d s, or the studio "
            "backdrop is taken",
            kDropWaitFrames / 60);
    {
        std::lock_guard<std::mutex> guard(_lock);
        _released = false;
        _abandoned = false;
    }
    _thread = std::thread([this] {
        std::string answer;
        {
            std::unique_lock<std::mutex> guard(_lock);
            _wake.wait(guard, [this] { return _released; });
            if (_abandoned) return;
            answer = _answer;
        }
        reportCapturedPicture(true, answer);
    });
}

void CameraHost_Desktop::update() {
    if (isCapturing() && frameNow() >= _answerFrame) finishCapture(false);
}

void CameraHost_Desktop::finishCapture(bool abandon) {
    if (!isCapturing()) return;
    std::string answer = _picture;
    if (answer.empty() && !abandon)
        answer = lace::FileUtils::getInstance()->fullPathForFilename(kBackdrop);
    {
        std::lock_guard<std::mutex> guard(_lock);
        _answer = answer;
        _abandoned = abandon;
        _released = true;
    }
    _wake.notify_all();
    _thread.join();
    _waitingForDrop = false;
}
