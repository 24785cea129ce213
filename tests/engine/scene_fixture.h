// A clean director per test, logic only (no view), and frame stepping at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "lace/actions/all.h"
#include "lace/director/all.h"
#include "lace/events/all.h"
#include "lace/scene/all.h"

namespace scenetest {

using namespace lace;

constexpr float kFrame = 1.0f / 60;

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            director()->stepFrame(dt, false);
    }
    // A node added to the running scene.
    Node* addNode(int z = 0, Node* parent = nullptr) {
        Node* n = Node::create();
        (parent ? parent : scene)->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
};

}  // namespace scenetest
