// Scene graph: drawing order, lifecycle, transforms, lookup and the describe hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lace/base/Ref.h"
#include "lace/scene/all.h"

using namespace lace;

namespace {

// Records its name into a shared list whenever it is drawn.
class Recorder : public Node {
public:
    // The node is autoreleased, so the caller owns no reference and the pool keeps it alive until
    // TearDown() unless a parent takes it. The list is only borrowed: it must still exist whenever
    // the node is drawn.
    static Recorder* create(std::vector<std::string>* out, const std::string& name) {
        auto* r = new Recorder();
        r->_out = out;
        r->setName(name);
        r->autorelease();
        return r;
    }
    // Leaves the renderer alone, which is what lets drawOrder() visit a tree with a null one.
    void draw(Renderer*, const Mat4&, uint32_t) override { _out->push_back(getName()); }

private:
    std::vector<std::string>* _out = nullptr;
};

// Counts lifecycle calls and notes whether the parent was already running.
class LifeNode : public Node {
public:
    static LifeNode* create() {
        auto* n = new LifeNode();
        n->autorelease();
        return n;
    }
    // The parent flag is overwritten on each enter, so it describes the latest one, while the
    // counters add up over the node's whole life.
    void onEnter() override {
        Node::onEnter();
        ++enters;
        parentRunningAtEnter = getParent() && getParent()->isRunning();
    }
    void onExit() override {
        ++exits;
        Node::onExit();
    }
    int enters = 0, exits = 0;
    bool parentRunningAtEnter = false;
};

// The list passed in must be the one the tree's Recorders were created with, since the visit fills
// it through them. It is cleared first, so each call reports a single pass, and the result is a
// copy that later passes don't change.
std::vector<std::string> drawOrder(Node* root, std::vector<std::string>& out) {
    out.clear();
    root->visit(nullptr, Mat4(), 0);
    return out;
}

class SceneNodeTest : public ::testing::Test {
protected:
    // Nodes made by the create() functions stay alive until this point, so the tests can go on
    // using plain pointers to them, even after taking a node out of its parent.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

// Root's own place in the expected list matters: children with a negative z come before it, the
// others after. In "negative behind parent", b and d share z -1 and keep their arrival order, then
// come root, c at 0 and a at 1.
TEST_F(SceneNodeTest, ChildrenDrawByZThenArrival) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> adds;  // name, z
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"arrival among equals", {{"a", 0}, {"b", 0}, {"c", 0}}, {"root", "a", "b", "c"}},
        {"z first", {{"a", 2}, {"b", 1}, {"c", 0}}, {"root", "c", "b", "a"}},
        {"negative behind parent",
         {{"a", 1}, {"b", -1}, {"c", 0}, {"d", -1}},
         {"b", "d", "root", "c", "a"}},
        {"mixed", {{"a", 5}, {"b", 0}, {"c", 5}, {"d", 0}}, {"root", "b", "d", "a", "c"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        Recorder* root = Recorder::create(&out, "root");
        for (const auto& [name, z] : c.adds)
            root->addChild(Recorder::create(&out, name), z);
        EXPECT_EQ(drawOrder(root, out), c.expected) << c.what;
        std::vector<std::string> names;
        // Read after the visit, so the stored child order is compared with the order just drawn.
        for (Node* n : root->getChildren())
            names.push_back(n->getName());
        std::vector<std::string> expectedChildren;
        // Root is not among its own children, so it is dropped before the two lists are compared.
        for (const auto& e : c.expected)
            if (e != "root") expectedChildren.push_back(e);
        EXPECT_EQ(names, expectedChildren) << c.what;
    }
}

TEST_F(SceneNodeTest, ReorderMakesNewestAmongEqualsAndKeepsOthersOrder) {
    std::vector<std::string> out;
    Recorder* root = Recorder::create(&out, "root");
    Node* a = Recorder::create(&out, "a");
    Node* b = Recorder::create(&out, "b");
    Node* c = Recorder::create(&out, "c");
    Node* d = Recorder::create(&out, "d");
    root->addChild(a, 1);
    root->addChild(b, 1);
    root->addChild(c, 1);
    // Added last but with the lowest z, so d is drawn before the three at z 1.
    root->addChild(d, 0);
    EXPECT_EQ(drawOrder(root, out), (std::vector<std::string>{"root", "d", "a", "b", "c"}));
    // d joins the z=1 group as its newest member; a, b, c keep their order.
    d->setLocalZOrder(1);
    EXPECT_EQ(drawOrder(root, out), (std::vector<std::string>{"root", "a", "b", "c", "d"}));
    // Same z: setLocalZOrder changes nothing, reorderChild raises to the front of equals.
    a->setLocalZOrder(1);
    EXPECT_EQ(drawOrder(root, out), (std::vector<std::string>{"root", "a", "b", "c", "d"}));
    // Unlike the setter above, this counts as a new arrival even with z unchanged, so a goes
    // behind b, c and d in the list and is drawn last, on top of them.
    root->reorderChild(a, 1);
    EXPECT_EQ(drawOrder(root, out), (std::vector<std::string>{"root", "b", "c", "d", "a"}));
    // Lowering moves it behind the parent.
    c->setLocalZOrder(-3);
    EXPECT_EQ(drawOrder(root, out), (std::vector<std::string>{"c", "root", "b", "d", "a"}));
}

TEST_F(SceneNodeTest, InvisibleSubtreeIsNotDrawn) {
    std::vector<std::string> out;
    Recorder* root = Recorder::create(&out, "root");
    Recorder* a = Recorder::create(&out, "a");
    // Only a gets hidden later; a1 keeps its own visible flag and must disappear because its
    // parent is skipped.
    a->addChild(Recorder::create(&out, "a1"));
    root->addChild(a);
    root->addChild(Recorder::create(&out, "b"));
    a->setVisible(false);
    EXPECT_EQ(drawOrder(root, out), (std::vector<std::string>{"root", "b"}));
}

TEST_F(SceneNodeTest, EnterAndExitRunRecursivelyOnlyForTheRunningTree) {
    Scene* scene = Scene::create();
    // The test keeps its own reference to the scene, given back by the release at the end.
    scene->retain();
    LifeNode* parent = LifeNode::create();
    LifeNode* child = LifeNode::create();
    parent->addChild(child);
    // Not in a running tree yet: nothing enters.
    EXPECT_EQ(child->enters, 0);
    // No director runs here, so the test starts and stops the scene by hand.
    scene->onEnter();
    scene->addChild(parent);
    EXPECT_EQ(parent->enters, 1);
    EXPECT_EQ(child->enters, 1);
    EXPECT_TRUE(child->isRunning());
    // Entering goes from the top down: a child's parent must already count as running when the
    // child's onEnter() looks at it.
    EXPECT_TRUE(child->parentRunningAtEnter);

    // A grandchild added to a running subtree enters at once.
    LifeNode* late = LifeNode::create();
    child->addChild(late);
    EXPECT_EQ(late->enters, 1);

    // Taken before the removal, which drops the scene's reference, and given back once the scene
    // holds the node again.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(parent->exits, 1);
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(late->exits, 1);
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);

    // Re-adding enters again.
    scene->addChild(parent);
    EXPECT_EQ(child->enters, 2);
    parent->release();

    scene->onExit();
    EXPECT_FALSE(parent->isRunning());
    // One exit came from the removal and one from stopping the scene, matching the two enters.
    EXPECT_EQ(child->exits, 2);
    scene->release();
}

TEST_F(SceneNodeTest, RemovingLastReferenceInsideOnExitIsSafe) {
    // A child whose onExit removes a sibling must not break the walk.
    struct Remover : Node {
        Node* victim = nullptr;
        void onExit() override {
            // The parent check skips a victim that has already been detached, so the removal is
            // tried only while the sibling is still in the tree.
            if (victim && victim->getParent()) victim->removeFromParent();
            Node::onExit();
        }
    };
    Scene* scene = Scene::create();
    scene->retain();
    scene->onEnter();
    // Created without autorelease, so the test owns the first reference. Once addChild() has taken
    // its own and the test has released, the scene is the sole owner and removing the child
    // destroys it.
    auto* r = new Remover();
    Node* v = Node::create();
    r->victim = v;
    scene->addChild(r);
    scene->addChild(v);
    r->release();
    // Counted while scene, remover and victim all exist. The remover goes with removeAllChildren()
    // and the victim at the latest when the pool is cleared; the scene survives that through the
    // retain above, so the count must fall.
    long before = Ref::liveObjects();
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    AutoreleasePool::getInstance().clear();
    EXPECT_LT(Ref::liveObjects(), before);
    scene->onExit();
    scene->release();
}

TEST_F(SceneNodeTest, TransformsFollowAnchorScaleRotationAndIgnoreAnchor) {
    struct Case {
        const char* what;
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
        Vec2 local, world;
    };
    // The anchor point lands on the position, and scale and rotation turn around it. Scaled case:
    // x = 100 - 0.5 * 40 * 2 = 60, y = 100 - 0.5 * 20 * 3 = 70. In the last case local (20, 10)
    // lies (10, 0) from the anchor, a clockwise quarter turn makes that (0, -10), and adding (50,
    // 50) gives (50, 40).
    const Case cases[] = {
        {"anchor centre", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 90}},
        {"scaled about anchor",
         {100, 100},
         {0.5f, 0.5f},
         {40, 20},
         2,
         3,
         0,
         false,
         {0, 0},
         {60, 70}},
        {"ignore anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, true, {0, 0}, {100, 100}},
        {"rotated clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {0, -10}},
        {"rotate about anchor",
         {50, 50},
         {0.5f, 0.5f},
         {20, 20},
         1,
         1,
         90,
         false,
         {20, 10},
         {50, 40}},
    };
    for (const auto& c : cases) {
        // The node has no parent, so world space is simply the space its position is given in.
        Node* n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.what;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.what;
        // The inverse must lead back to the local point, within the same rounding tolerance.
        Vec2 back = n->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4) << c.what;
        EXPECT_NEAR(back.y, c.local.y, 1e-4) << c.what;
    }
}

TEST_F(SceneNodeTest, NestedTransformsAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(200, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(30, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);
    // The box is in the parent's space, so the parent's scale of 2 plays no part. Turned by 90
    // degrees, 30 x 10 covers 10 x 30 around (10, 10), which puts the origin at (10 - 5, 10 - 15)
    // = (5, -5).
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 5, 1e-4);
    EXPECT_NEAR(box.origin.y, -5, 1e-4);
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 30, 1e-4);
    // Anchor in world: parent (200,100) + 2 * (10,10).
    Vec2 w = child->convertToWorldSpace(child->getAnchorPointInPoints());
    EXPECT_NEAR(w.x, 220, 1e-4);
    EXPECT_NEAR(w.y, 120, 1e-4);
    // That world point is the anchor, so the way back gives the middle of the 30 x 10 content,
    // whatever the rotation.
    Vec2 local = child->convertToNodeSpace(Vec2(220, 120));
    EXPECT_NEAR(local.x, 15, 1e-4);
    EXPECT_NEAR(local.y, 5, 1e-4);
}

TEST_F(SceneNodeTest, LookupByTagAndNameFindsFirstInDrawingOrder) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    root->addChild(a, 5, 7);
    root->addChild(b, 1, 7);
    root->addChild(Node::create(), 0, std::string("named"));
    // Both a and b carry tag 7. b arrived later but has the lower z, and it must be found first
    // although nothing has been drawn yet.
    EXPECT_EQ(root->getChildByTag(7), b);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    ASSERT_NE(root->getChildByName("named"), nullptr);
    EXPECT_EQ(root->getChildByName("named")->getLocalZOrder(), 0);
    // Takes away only the first match, b, so the same lookup then reaches a.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), a);
}

TEST_F(SceneNodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* p1 = Node::create();
    Node* p2 = Node::create();
    Node* c = Node::create();
    p1->addChild(c);
    // The refused call must leave both sides as they were: c stays with p1, and p2 gains no entry.
    p2->addChild(c);
    EXPECT_EQ(c->getParent(), p1);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    p1->addChild(nullptr);
    EXPECT_EQ(p1->getChildrenCount(), 1u);
}

TEST_F(SceneNodeTest, OpacityAndColourCascadeOnlyWhereTheParentSaysSo) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    leaf->setOpacity(255);
    root->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    // Switching the flag on must update the leaf at once, with no opacity set again: 255 * 128 /
    // 255 = 128.
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    root->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 = 64.25, shown as 64. The leaf below follows because mid already cascades.
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getOpacity(), 255);  // the node's own value is untouched
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);  // mid does not cascade colour
}

TEST_F(SceneNodeTest, DescribeFillsFieldsInOrderWithDemangledClassName) {
    struct FancyButton : Node {
        void describe(NodeDescription& d) const override {
            // The base fills its fields first, so a subclass's own entries come after them; the
            // key list below depends on this.
            Node::describe(d);
            d.set("enabled", Value(true));
        }
    };
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    auto* n = new FancyButton();
    n->autorelease();
    n->setTag(4);
    n->setContentSize(Size(120, 60));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(10.5f, 20.25f);
    n->setLocalZOrder(3);
    parent->addChild(n, 3);
    NodeDescription d;
    n->describe(d);
    std::vector<std::string> keys;
    for (const auto& f : d.fields())
        keys.push_back(f.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"class", "tag", "x", "y", "width", "height", "scaleX",
                                              "scaleY", "z", "visible", "opacity", "enabled"}));
    EXPECT_EQ(d.get("class").asString(), "FancyButton");
    EXPECT_EQ(d.get("tag").asInt(), 4);
    // The position reported is the anchor's place in the world, 100 + 10.5, not the content's
    // corner, which would be 60 further left. These fractions are exact in binary, so no tolerance
    // is needed.
    EXPECT_DOUBLE_EQ(d.get("x").asDouble(), 110.5);
    EXPECT_DOUBLE_EQ(d.get("y").asDouble(), 70.25);
    EXPECT_EQ(d.get("z").asInt(), 3);
    EXPECT_EQ(Node::create()->getClassName(), "Node");
    EXPECT_EQ(Scene::create()->getClassName(), "Scene");
    NodeDescription plain;
    Node::create()->describe(plain);
    // A node that was never given a tag reports -1.
    EXPECT_EQ(plain.get("tag").asInt(), -1);
}

}  // namespace
