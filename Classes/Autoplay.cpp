/*
 * Plays a plan of steps as one finger, one action at most per frame. Each frame beforeFrame first
 * carries on a gesture under way, then lets the screen settle, and only then asks the current step
 * whether it is met or where to touch. pressPoint finds such a place by probing a grid over a
 * button against visibility, list windows, picture alpha and the garments in front.
 */
#include "Autoplay.h"

#include <algorithm>
#include <map>

#include "autoplay/Targets.h"
#include "widgets/Button.h"
#include "widgets/AlphaButton.h"

namespace {

using lace::Node;
using lace::Vec2;

// Shown, running and not moving: something a player would press now.
bool pressable(const Node* node) {
    if (!node || !node->isRunning()) return false;
    // A hidden parent hides a node whose own flag still says visible, so the whole chain is
    // checked.
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (auto* b = dynamic_cast<const Button*>(node); b && !b->isEnable()) return false;
    return true;
}

// Inside the window of every scroll view the node lies in.
bool inWindows(const Node* node, const Vec2& world) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        if (auto* sv = dynamic_cast<const lace::ScrollView*>(n)) {
            Vec2 p = sv->convertToNodeSpace(world);
            if (p.x < 0 || p.y < 0 || p.x > sv->getViewSize().width ||
                p.y > sv->getViewSize().height)
                return false;
        }
    }
    return true;
}

// Points of a picture of the given size, on a grid, nearest the middle first.
std::vector<Vec2> probePoints(const lace::Size& size) {
    // Cell centres of a 24 by 24 grid, 576 points: on a picture 240 wide they lie at x = 5, 15, up
    // to 235.
    constexpr int kSteps = 24;
    std::vector<Vec2> v;
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i)
            v.emplace_back(size.width * (i + 0.5f) / kSteps, size.height * (j + 0.5f) / kSteps);
    const Vec2 mid(size.width / 2, size.height / 2);
    // Four points tie for nearest the middle. The stable sort keeps them in row order, so a 240 by
    // 240 picture is first tried at (115, 115) on every run.
    std::stable_sort(v.begin(), v.end(), [&](const Vec2& a, const Vec2& b) {
        return a.distance(mid) < b.distance(mid);
    });
    return v;
}

// A sprite's picture as its texture holds it, read back once a run under the picture's
// name (not decoded again, and not held, so looking keeps nothing the screens let go; null
// when it cannot be read).
const lace::Image* decodedPicture(const lace::Sprite* sprite) {
    static std::map<std::string, lace::RefPtr<lace::Image>> pictures;
    const std::string& name = sprite->getPictureName();
    auto it = pictures.find(name);
    // A failed read is stored as null too, so it is not tried again for that name.
    if (it == pictures.end()) {
        lace::Image* read =
            name.empty() || !sprite->getTexture() ? nullptr : sprite->getTexture()->newImage();
        it = pictures.emplace(name, lace::adopt(read)).first;
    }
    return it->second.get();
}

// The alpha of a sprite's picture at a point of its node space (0 outside it or when the
// picture cannot be read).
int alphaAt(const lace::Sprite* sprite, const Vec2& local) {
    const lace::Image* image = decodedPicture(sprite);
    if (!image) return 0;
    const lace::Size& size = sprite->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height) return 0;
    int x = static_cast<int>(local.x * image->getWidth() / size.width);
    // Node space counts y from the bottom, image rows from the top. With content 50 high and an
    // image of 100 rows, y = 10 scales to 20 and gives row 99 - 20 = 79.
    int y = image->getHeight() - 1 - static_cast<int>(local.y * image->getHeight() / size.height);
    x = std::clamp(x, 0, image->getWidth() - 1);
    y = std::clamp(y, 0, image->getHeight() - 1);
    // Four bytes a pixel with alpha last: in an image 100 wide, x = 10 in row 79 is byte (7900 +
    // 10) * 4 + 3 = 31643.
    return image->getData()[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3];
}

// Whether an alpha-tested button's look (its picture and extra sprites) is opaque at a
// scene point.
bool opaqueAt(AlphaButton* button, const Vec2& world) {
    if (alphaAt(button, button->convertToNodeSpace(world)) > 0) return true;
    for (const auto& extra : button->getExtraSprites())
        if (alphaAt(extra.get(), extra->convertToNodeSpace(world)) > 0) return true;
    return false;
}

}  // namespace

std::optional<Vec2> Autoplay::pressPoint(Button* button,
                                         const std::vector<AlphaButton*>& front) {
    if (!pressable(button)) return std::nullopt;
    auto* alpha = dynamic_cast<AlphaButton*>(button);
    for (const Vec2& local : probePoints(button->getContentSize())) {
        Vec2 world = button->convertToWorldSpace(local);
        if (!inWindows(button, world)) continue;
        if (alpha && !opaqueAt(alpha, world)) continue;
        bool covered = false;
        for (AlphaButton* f : front) {
            if (opaqueAt(f, world)) {
                covered = true;
                break;
            }
        }
        if (!covered) return world;
        // A plain button gives up at its first covered point inside the windows; an alpha-tested
        // one goes on to the next point.
        if (!alpha) break;
    }
    return std::nullopt;
}

Autoplay::Autoplay(autoplay::Plan plan) : _steps(plan.steps()) {}

void Autoplay::nextStep() {
    // Clearing the count gives the next step its full wait, and clearing the repeat flag keeps
    // leftover frames of the last gesture off it.
    ++_next;
    _waited = 0;
    _repeating = false;
}

std::vector<std::string> Autoplay::stepNames() const {
    std::vector<std::string> v;
    for (const autoplay::Step& s : _steps)
        v.push_back(s.name);
    return v;
}

const std::string& Autoplay::currentStep() const {
    static const std::string done = "done";
    return _next < _steps.size() ? _steps[_next].name : done;
}

bool Autoplay::beforeFrame(uint64_t /*frame*/, lace::HostInput& input) {
    if (_fingerDown) {
        if (_repeating) ++_waited;
        // The path's first point went down with the finger, so moves start at the second. Three
        // points take four frames: down, move, move, up.
        if (_at + 1 < _path.size()) {
            input.touchMove(0, _path[++_at]);
            return true;
        }
        input.touchUp(0, _path.back());
        _fingerDown = false;
        _settle = kSettleFrames;
        return true;
    }
    if (_settle > 0) {
        if (_repeating) ++_waited;
        --_settle;
        return true;
    }
    if (_next >= _steps.size()) return false;
    const autoplay::Step& step = _steps[_next];
    if (step.finish) {
        // A finish step is run as soon as it is reached and ends the plan; moving past the last
        // step makes currentStep say "done".
        _status = step.finish();
        lace::log("Autoplay: finished with status %d", _status);
        _next = _steps.size();
        return false;
    }
    // Checked before anything else is asked, so frames with input off count as well. A repeated
    // one-point tap uses 14 of the 1800 frames a round: down, up and 12 to settle.
    if (++_waited > kStepTimeoutFrames) {
        lace::log("Autoplay: stuck at \"%s\"", step.name.c_str());
        _status = 1;
        return false;
    }
    if (!autoplay::inputOn()) return true;
    // Asked before the gesture, so a repeat whose goal already holds makes no further touch.
    if (step.until && step.until()) {
        lace::log("Autoplay: %s", step.name.c_str());
        nextStep();
        return true;
    }
    if (!step.gesture) return true;
    std::optional<autoplay::Path> path = step.gesture();
    // No path means the target is not ready; the step is asked again next frame.
    if (!path || path->empty()) return true;
    const Vec2 &from = path->front(), &to = path->back();
    if (step.drag) {
        lace::log("Autoplay: drag %s from (%.1f, %.1f) to (%.1f, %.1f)", step.name.c_str(), from.x,
                  from.y, to.x, to.y);
    } else {
        lace::log("Autoplay: tap %s at (%.1f, %.1f)", step.name.c_str(), from.x, from.y);
    }
    // from refers into the path, so it is used before the path is moved away.
    input.touchDown(0, from);
    _path = std::move(*path);
    _at = 0;
    _fingerDown = true;
    // A repeat stays current until its condition holds. Other steps are passed at touch down,
    // while the rest of their gesture is still to be played.
    if (step.until) {
        _repeating = true;
    } else {
        nextStep();
    }
    return true;
}
