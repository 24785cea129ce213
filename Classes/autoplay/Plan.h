// What the autoplay does, as a list of steps that the driver (Autoplay) plays in order.
// A screen's plan is a function that adds the steps of that screen; the wedding plan
// strings them together. Every step names what it waits for, and every target is asked
// anew each frame until it can be pressed, so a plan only says what a player would do.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lace/lace.h"

namespace autoplay {

// Where a finger goes: down at the first point, then one point a frame, lifted at the
// last. A tap is a path of one point (down, and up there the frame after).
using Path = std::vector<lace::Vec2>;
// A scene point to tap once the target can be pressed; nothing while it cannot.
using Target = std::function<std::optional<lace::Vec2>()>;
// A path to drag once its start can be pressed; nothing while it cannot.
using PathTarget = std::function<std::optional<Path>()>;

struct Step {
    std::string name;
    // The gesture to play (a tap or a drag, by `drag`); none for a wait.
    PathTarget gesture;
    bool drag = false;
    // A wait ends once it holds; a gesture with it is played again until it holds (asked
    // before each one, once the last has settled).
    std::function<bool()> until;
    // The last step: decides the exit status.
    std::function<int()> finish;
};

class Plan {
public:
    void tap(const std::string& name, Target target);
    void drag(const std::string& name, PathTarget path);
    void waitFor(const std::string& name, std::function<bool()> ready);
    void repeatTap(const std::string& name, std::function<bool()> done, Target target);
    void repeatDrag(const std::string& name, std::function<bool()> done, PathTarget path);
    void finish(const std::string& name, std::function<int()> status);

    const std::vector<Step>& steps() const { return _steps; }

private:
    std::vector<Step> _steps;
};

// A straight stroke from `from` to `to` in `frames` moves after the down (at least one).
Path line(const lace::Vec2& from, const lace::Vec2& to, int frames);
// A stroke that scrubs a rectangle from its top left corner: `rows` passes from side to
// side, top to bottom, `framesPerRow` moves each, stepping down between passes.
Path sweep(const lace::Rect& area, int rows, int framesPerRow);
// The same path with every point shifted (a tool held away from its tip).
Path shifted(Path path, const lace::Vec2& by);

}  // namespace autoplay
