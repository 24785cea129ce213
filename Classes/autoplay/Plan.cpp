/*
 * Turns each kind of request into a Step appended to one list, so the order of calls is the order
 * of play. Nothing is evaluated here: the functions passed in are stored and asked later. The free
 * functions build the finger paths that drags use.
 */
#include "autoplay/Plan.h"

#include <algorithm>

namespace autoplay {

namespace {

// Wraps a point as a path of one point, so taps and drags share the Step's gesture field.
PathTarget tapPath(Target target) {
    return [target = std::move(target)]() -> std::optional<Path> {
        std::optional<lace::Vec2> at = target();
        if (!at) return std::nullopt;
        return Path{*at};
    };
}

}  // namespace

void Plan::tap(const std::string& name, Target target) {
    // The values follow Step's field order: name, gesture, drag, until, finish.
    _steps.push_back({name, tapPath(std::move(target)), false, nullptr, nullptr});
}

void Plan::drag(const std::string& name, PathTarget path) {
    _steps.push_back({name, std::move(path), true, nullptr, nullptr});
}

void Plan::waitFor(const std::string& name, std::function<bool()> ready) {
    _steps.push_back({name, nullptr, false, std::move(ready), nullptr});
}

void Plan::repeatTap(const std::string& name, std::function<bool()> done, Target target) {
    _steps.push_back({name, tapPath(std::move(target)), false, std::move(done), nullptr});
}

void Plan::repeatDrag(const std::string& name, std::function<bool()> done, PathTarget path) {
    _steps.push_back({name, std::move(path), true, std::move(done), nullptr});
}

void Plan::finish(const std::string& name, std::function<int()> status) {
    _steps.push_back({name, nullptr, false, nullptr, std::move(status)});
}

Path line(const lace::Vec2& from, const lace::Vec2& to, int frames) {
    frames = std::max(frames, 1);
    Path p{from};
    // Starts at 1 because the down point is already in the path: two frames from x = 0 to x = 10
    // give 0, 5, 10.
    for (int i = 1; i <= frames; ++i)
        p.push_back(from + (to - from) * (static_cast<float>(i) / frames));
    return p;
}

Path sweep(const lace::Rect& area, int rows, int framesPerRow) {
    rows = std::max(rows, 1);
    framesPerRow = std::max(framesPerRow, 1);
    // Rows include both edges: three rows over a height of 100 lie 0, 50 and 100 below the top. A
    // single row runs through the middle, which also avoids dividing by zero.
    auto rowY = [&](int r) {
        return rows == 1 ? area.getMidY()
                         : area.getMaxY() - area.size.height * static_cast<float>(r) / (rows - 1);
    };
    Path p{lace::Vec2(area.getMinX(), rowY(0))};
    for (int r = 0; r < rows; ++r) {
        const bool rightward = r % 2 == 0;
        const float from = rightward ? area.getMinX() : area.getMaxX();
        const float to = rightward ? area.getMaxX() : area.getMinX();
        // Odd rows run leftward, so this step down keeps the x where the last row ended.
        if (r > 0) p.emplace_back(from, rowY(r));
        for (int i = 1; i <= framesPerRow; ++i)
            p.emplace_back(from + (to - from) * static_cast<float>(i) / framesPerRow, rowY(r));
    }
    return p;
}

Path shifted(Path path, const lace::Vec2& by) {
    for (lace::Vec2& v : path)
        v += by;
    return path;
}

}  // namespace autoplay
