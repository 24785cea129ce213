#include "desktop/bridges/CameraHost_Desktop.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "CameraHelper.h"
#include "desktop/bridges/Webcam.h"
#include "lace/lace.h"
#include "lace/platform/ImageCodec.h"
#include "lace/view/WindowView.h"

namespace {

void hostCall(const char* op) {
    lace::log("host: %s", op);
    lace::Trace::Row("host").str("op", op).emit();
}

uint64_t frameNow() {
    return lace::Director::getInstance()->getTotalFrames();
}

bool inWindow() {
    return dynamic_cast<lace::WindowView*>(lace::Director::getInstance()->getOpenGLView()) !=
           nullptr;
}

// A frame as a JPEG file, written beside its place and renamed over it, so a reader never
// sees half of one.
bool writeJpeg(const Webcam::Frame& frame, const std::string& path, std::string* why) {
    std::vector<unsigned char> rgb(size_t(frame.width) * frame.height * 3);
    for (size_t i = 0, n = size_t(frame.width) * frame.height; i < n; ++i)
        std::memcpy(&rgb[i * 3], &frame.rgba[i * 4], 3);
    std::vector<unsigned char> encoded;
    if (!lace::codec::encodeJpeg(rgb.data(), frame.width, frame.height, 3, 90, &encoded, why))
        return false;
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(encoded.data()),
                  static_cast<std::streamsize>(encoded.size()));
        if (!out.flush()) {
            *why = "cannot write " + part;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) *why = "cannot write " + path + ": " + ec.message();
    return !ec;
}

}  // namespace

CameraHost_Desktop::CameraHost_Desktop() {
    lace::Director::getInstance()->addResetHandler(this, [this] {
        // The reset took the backdrop and the view: the preview starts again at the next open.
        if (_webcam) _webcam->stop();
        _preview.reset();
        _previewTexture.reset();
        attach();
    });
    attach();
}

CameraHost_Desktop::~CameraHost_Desktop() {
    finishCapture(true);
    stopWebcam();
    _webcam.reset();
    auto* director = lace::Director::getInstance();
    director->removeResetHandler(this);
    if (lace::Scheduler* scheduler = director->getScheduler()) scheduler->unscheduleUpdate(this);
    removeShots();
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
    if (method == "openCamera") return [this] { open(); };
    if (method == "closeCamera") return [this] { close(); };
    if (method == "switchCamera") return [method] { hostCall(method.c_str()); };
    return {};
}

std::string CameraHost_Desktop::stillPicture() {
    if (!_picture.empty()) return _picture;
    // Its live picture shows behind the game.
    if (_webcam && _webcam->isStarted()) return "";
    // Asked every frame of the booth: looked up once (a missing one is said once).
    if (!_backdrop) _backdrop = lace::FileUtils::getInstance()->fullPathForFilename(kBackdrop);
    return *_backdrop;
}

void CameraHost_Desktop::setWebcam(const std::string& source) {
    if (source == _webcamSource) return;
    if (_fromWebcam) finishCapture(true);
    stopWebcam();
    _webcam.reset();
    _webcamSource = source;
}

void CameraHost_Desktop::open() {
    hostCall("openCamera");
    if (_webcamSource.empty() || !_picture.empty()) return;
    if (!_webcam) _webcam = std::make_unique<Webcam>(_webcamSource);
    std::string why;
    if (!_webcam->start(&why)) return giveUpWebcam(why);
    lace::log("host: camera: the webcam %s is on", _webcamSource.c_str());
    // Headless frames run far faster than a camera's: the first picture is waited for, so
    // that the next frame already shows one.
    Webcam::Frame first;
    if (!inWindow() &&
        !_webcam->waitFrameAfter(_webcam->latestSerial(),
                                 std::chrono::milliseconds(kWebcamWaitMs), &first))
        return giveUpWebcam("no picture came from it");
}

void CameraHost_Desktop::close() {
    hostCall("closeCamera");
    // A picture still being taken is not reported: the booth has gone, or has its picture.
    if (_fromWebcam) finishCapture(true);
    stopWebcam();
    removeShots();
}

void CameraHost_Desktop::removeShots() {
    if (_shotDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_shotDir, ec);
    _shotDir.clear();
}

void CameraHost_Desktop::stopWebcam() {
    if (_webcam) _webcam->stop();
    auto* director = lace::Director::getInstance();
    if (_preview && director->getBackdrop() == _preview.get()) director->setBackdrop(nullptr);
    _preview.reset();
    _previewTexture.reset();
}

void CameraHost_Desktop::giveUpWebcam(const std::string& why) {
    lace::logWarning(
        "host: camera: the webcam %s cannot be used: %s; the booth takes a dropped picture or "
        "the studio backdrop",
        _webcamSource.c_str(), why.c_str());
    stopWebcam();
}

void CameraHost_Desktop::showNewestFrame() {
    Webcam::Frame frame;
    if (!_webcam->frameAfter(_previewSerial, &frame)) return;
    _previewSerial = frame.serial;
    auto* director = lace::Director::getInstance();
    lace::GLView* view = director->getOpenGLView();
    if (!view) return;
    const bool sameSize = _previewTexture && _previewTexture->getPixelsWide() == frame.width &&
                          _previewTexture->getPixelsHigh() == frame.height;
    // A new size, or a texture that went with its context, takes a new texture.
    if (!sameSize ||
        !_previewTexture->updateWithData(frame.rgba.data(), frame.width, frame.height)) {
        auto texture = lace::adopt(new lace::Texture2D());
        if (!texture->initWithData(frame.rgba.data(), frame.width, frame.height, true))
            return giveUpWebcam("its picture cannot be shown");
        _previewTexture = texture;
        _preview = lace::Sprite::createWithTexture(texture.get());
        director->setBackdrop(_preview.get());
        lace::log("host: camera: the webcam %s shows its live picture (%dx%d)",
                  _webcamSource.c_str(), frame.width, frame.height);
    }
    // Where and as large as the booth shows the photo it takes: the screen's height, centred.
    const lace::Vec2 origin = view->getVisibleOrigin();
    const lace::Size size = view->getVisibleSize();
    _preview->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    _preview->setScale(size.height / static_cast<float>(frame.height));
}

std::string CameraHost_Desktop::shotPath() {
    if (_shotDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvanta-camera-XXXXXX";
        if (::mkdtemp(pattern.data())) _shotDir = pattern;
    }
    return _shotDir.empty() ? ""
                            : _shotDir + "/webcam-" + std::to_string(++_shots) + ".jpg";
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
    if (_webcam && _webcam->isStarted() && _picture.empty()) return captureFromWebcam();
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

void CameraHost_Desktop::captureFromWebcam() {
    Webcam* webcam = _webcam.get();
    // The frame after the shutter: what the player saw as they pressed it.
    const uint64_t after = webcam->latestSerial();
    const std::string path = shotPath();
    const std::string backdrop = lace::FileUtils::getInstance()->fullPathForFilename(kBackdrop);
    {
        std::lock_guard<std::mutex> guard(_lock);
        _abandoned = false;
    }
    _fromWebcam = true;
    _webcamShotDone = false;
    _thread = std::thread([this, webcam, after, path, backdrop] {
        Webcam::Frame frame;
        std::string taken = backdrop, why;
        if (path.empty())
            why = "no folder for its pictures";
        else if (!webcam->waitFrameAfter(after, std::chrono::milliseconds(kWebcamWaitMs), &frame))
            why = "no picture came from it";
        else if (writeJpeg(frame, path, &why))
            taken = path;
        {
            std::lock_guard<std::mutex> guard(_lock);
            if (_abandoned) return;
        }
        if (!why.empty())
            lace::logWarning("host: camera: the webcam's picture: %s; the studio backdrop is taken",
                             why.c_str());
        reportCapturedPicture(true, taken);
        _webcamShotDone = true;
    });
}

void CameraHost_Desktop::update() {
    // Headless frames outrun the webcam's, as at the open: the frame after the shutter waits
    // for its picture (at most the thread's own wait), so a script's wait after the shutter
    // sees the photo however slow the machine is.
    if (isCapturing() && _fromWebcam && !inWindow()) finishCapture(false);
    if (isCapturing() && (_fromWebcam ? _webcamShotDone.load() : frameNow() >= _answerFrame))
        finishCapture(false);
    if (!_webcam || !_webcam->isStarted()) return;
    const std::string failure = _webcam->takeError();
    if (!failure.empty()) return giveUpWebcam(failure);
    showNewestFrame();
}

void CameraHost_Desktop::finishCapture(bool abandon) {
    if (!isCapturing()) return;
    if (_fromWebcam) {
        if (abandon) {
            {
                std::lock_guard<std::mutex> guard(_lock);
                _abandoned = true;
            }
            // Ends its wait for a frame.
            if (_webcam) _webcam->stop();
        }
        _thread.join();
        _fromWebcam = false;
        return;
    }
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
