// The running scene as the program's `dump` command writes it, read back as JSON: a screen's
// layout and state checked where a player sees them (pictures, places, z-orders, tags), not
// through the screen's own fields, so the checks outlive a reshaping of its classes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli/Json.h"
#include "support/Harness.h"

namespace gametest {

using clitest::Json;

class SceneDump {
public:
    explicit SceneDump(const lace::test::Harness& h) {
        std::string error;
        _ok = clitest::parseJson(h.dump(), _root, &error);
        EXPECT_TRUE(_ok) << error;
        index(_root, nullptr);
    }
    SceneDump(const SceneDump&) = delete;
    SceneDump& operator=(const SceneDump&) = delete;

    const Json& root() const { return _root; }
    // Every node, depth first in drawing order, that `match` accepts.
    std::vector<const Json*> all(const std::function<bool(const Json&)>& match) const {
        std::vector<const Json*> out;
        for (const Entry& e : _nodes)
            if (match(*e.node)) out.push_back(e.node);
        return out;
    }
    // The index-th node showing the picture, or null.
    const Json* picture(const std::string& name, size_t index = 0) const {
        auto found = all([&](const Json& n) { return n["picture"].text == name; });
        return index < found.size() ? found[index] : nullptr;
    }
    // The node a child hangs from (null for the scene).
    const Json* parentOf(const Json* node) const {
        for (const Entry& e : _nodes)
            if (e.node == node) return e.parent;
        return nullptr;
    }
    // The pictures of a subtree in drawing order (the node's own first).
    static std::vector<std::string> pictures(const Json& node) {
        std::vector<std::string> out;
        collect(node, out);
        return out;
    }
    // The node's scale on the screen: its own times its parents'.
    float worldScale(const Json* node) const {
        float scale = 1;
        for (const Json* n = node; n; n = parentOf(n))
            scale *= static_cast<float>(n->has("scaleX") ? (*n)["scaleX"].number : 1);
        return scale;
    }
    // The rectangle a node covers in the scene, for a node anchored at its centre.
    lace::Rect box(const Json* node) const {
        const float s = worldScale(node);
        const float w = static_cast<float>((*node)["width"].number) * s,
                    h = static_cast<float>((*node)["height"].number) * s;
        const lace::Vec2 c = at(*node);
        return lace::Rect(c.x - w / 2, c.y - h / 2, w, h);
    }
    // The part of the scene the frame shows.
    static lace::Rect visibleArea() {
        lace::Director* d = lace::Director::getInstance();
        return lace::Rect(d->getVisibleOrigin(), d->getVisibleSize());
    }
    // Whether inner lies wholly inside outer (a quarter unit of slack for float sums).
    static bool inside(const lace::Rect& inner, const lace::Rect& outer) {
        constexpr float e = 0.25f;
        return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
               inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
    }
    static std::string text(const lace::Rect& r) {
        char b[96];
        std::snprintf(b, sizeof b, "(%.1f, %.1f) to (%.1f, %.1f)", r.getMinX(), r.getMinY(),
                      r.getMaxX(), r.getMaxY());
        return b;
    }
    // Where a node's anchor point lies in the scene.
    static lace::Vec2 at(const Json& node) {
        return lace::Vec2(static_cast<float>(node["x"].number),
                          static_cast<float>(node["y"].number));
    }

private:
    struct Entry {
        const Json* node;
        const Json* parent;
    };
    void index(const Json& node, const Json* parent) {
        _nodes.push_back({&node, parent});
        for (const Json& c : node["children"].items)
            index(c, &node);
    }
    static void collect(const Json& node, std::vector<std::string>& out) {
        if (node.has("picture")) out.push_back(node["picture"].text);
        for (const Json& c : node["children"].items)
            collect(c, out);
    }

    Json _root;
    bool _ok = false;
    std::vector<Entry> _nodes;
};

// The program's trace written to a file while this lives; the sound rows, as the loops of the
// tools tell them: "loop FILE #a" started, "stop #a", "stop all" (one-shot effects left out;
// the sounds' ids lettered in the order they are first seen).
class SoundTrace {
public:
    explicit SoundTrace(const std::string& path) : _path(path) {
        EXPECT_TRUE(lace::Trace::open(path)) << path;
    }
    ~SoundTrace() { EXPECT_TRUE(lace::Trace::close()) << _path; }
    SoundTrace(const SoundTrace&) = delete;
    SoundTrace& operator=(const SoundTrace&) = delete;

    std::vector<std::string> loops() const {
        std::vector<std::string> out;
        std::vector<long> ids;
        std::ifstream in(_path);
        for (std::string line; std::getline(in, line);) {
            Json row;
            if (!clitest::parseJson(line, row) || row["kind"].text != "sound") continue;
            const std::string& op = row["op"].text;
            auto id = [&] {
                const long number = static_cast<long>(row["id"].number);
                auto seen = std::find(ids.begin(), ids.end(), number);
                if (seen == ids.end()) seen = ids.insert(ids.end(), number);
                return "#" + std::string(1, static_cast<char>('a' + (seen - ids.begin())));
            };
            if (op == "effect.play" && row["loop"].boolean)
                out.push_back("loop " + row["file"].text + " " + id());
            else if (op == "effect.stop")
                out.push_back("stop " + id());
            else if (op == "effect.stopAll")
                out.push_back("stop all");
        }
        return out;
    }

private:
    std::string _path;
};

}  // namespace gametest
