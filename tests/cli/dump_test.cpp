/*
 * Checks the text that dumpTree and dumpNumber produce. The first test builds a small scene by
 * hand, dumps it and compares the whole JSON string, so field order, spacing and indentation all
 * count. Badge adds two fields of its own to the ones every node reports. The second test parses
 * printed numbers back and expects the very same value.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "lace/lace.h"
#include "runner/Dump.h"

using namespace lace;
using orvanta::dumpNumber;
using orvanta::dumpTree;

namespace {
class Badge : public Node {
public:
    static Badge* create() {
        auto* b = new Badge();
        b->init();
        b->autorelease();
        return b;
    }
    void describe(NodeDescription& d) const override {
        // The base fields go in first; the expected text has "enabled" and "text" after "opacity"
        // and before "children".
        Node::describe(d);
        d.set("enabled", Value(false));
        // The quotes and the newline must come out escaped in the JSON.
        d.set("text", Value("say \"hi\"\n"));
    }
};
}  // namespace

TEST(Dump, TreeInDrawingOrderWithEveryField) {
    Scene* scene = Scene::create();
    scene->setContentSize(Size(1024, 1365.3334f));
    Node* parent = Node::create();
    parent->setPosition(128, 170.66667f);
    parent->setScale(2);
    scene->addChild(parent, 1);
    Badge* front = Badge::create();
    front->setTag(4);
    front->setContentSize(Size(120, 60));
    front->setAnchorPoint(Vec2(0.5f, 0.5f));
    front->setPosition(10, 20);
    front->setOpacity(128);
    parent->addChild(front, 3);
    Node* behind = Node::create();
    behind->setVisible(false);
    // Added last but with z -1, so it is expected before the badge with z 3. Being hidden does not
    // drop it from the dump.
    parent->addChild(behind, -1);

    std::string json = dumpTree(scene);
    // A scene reports its centre (its anchor); the badge's anchor lands at parent + 2 * (10, 20).
    EXPECT_EQ(
        json,
        "{\"class\": \"Scene\", \"tag\": -1, \"x\": 512, \"y\": 682.6667, \"width\": 1024, "
        "\"height\": 1365.3334, \"scaleX\": 1, \"scaleY\": 1, \"z\": 0, \"visible\": true, "
        "\"opacity\": 255, \"children\": [\n"
        "  {\"class\": \"Node\", \"tag\": -1, \"x\": 128, \"y\": 170.66667, \"width\": 0, "
        "\"height\": 0, \"scaleX\": 2, \"scaleY\": 2, \"z\": 1, \"visible\": true, "
        "\"opacity\": 255, \"children\": [\n"
        "    {\"class\": \"Node\", \"tag\": -1, \"x\": 128, \"y\": 170.66667, \"width\": 0, "
        "\"height\": 0, \"scaleX\": 1, \"scaleY\": 1, \"z\": -1, \"visible\": false, "
        "\"opacity\": 255, \"children\": []},\n"
        "    {\"class\": \"Badge\", \"tag\": 4, \"x\": 148, \"y\": 210.66667, \"width\": 120, "
        "\"height\": 60, \"scaleX\": 1, \"scaleY\": 1, \"z\": 3, \"visible\": true, "
        "\"opacity\": 128, \"enabled\": false, \"text\": \"say \\\"hi\\\"\\n\", "
        "\"children\": []}\n"
        "  ]}\n"
        "]}\n");
    AutoreleasePool::getInstance().clear();
}

TEST(Dump, NumbersKeepFullFloatPrecision) {
    // 16777217 does not fit a float and is already rounded to 16777216 here.
    const float values[] = {370.6667f, 1365.3334f,  0.1f,    -2.5f,
                            1e-7f,     16777217.0f, 3.4e38f, 1.0f / 3};
    for (float f : values) {
        std::string text = dumpNumber(f);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    }
    EXPECT_EQ(dumpNumber(302.0f), "302");
    // Widened to double, 0.1f is about 0.100000001490116, yet the short form is expected.
    EXPECT_EQ(dumpNumber(0.1f), "0.1");
    EXPECT_EQ(dumpNumber(0.1), "0.1");  // a double that is no float keeps its own digits
    EXPECT_EQ(std::strtod(dumpNumber(0.123456789012345).c_str(), nullptr), 0.123456789012345);
}
