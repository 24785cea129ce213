// Per-frame costs of the scene machinery: touch dispatch through a full screen of
// buttons, a frame of running actions, a frame of timers, and a visit of a big tree.
#include <benchmark/benchmark.h>

#include "lace/actions/all.h"
#include "lace/director/all.h"
#include "lace/events/all.h"
#include "lace/scene/all.h"

using namespace lace;

namespace {

// A scene of `groups` layers, each with `perGroup` children, every child listening.
Scene* buildScene(int groups, int perGroup, bool listeners) {
    Director::getInstance()->reset();
    Scene* scene = Scene::create();
    // The scene runs before the pool is cleared below; callers get a borrowed pointer, good until
    // the director is reset.
    Director::getInstance()->runWithScene(scene);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int g = 0; g < groups; ++g) {
        Node* layer = Node::create();
        scene->addChild(layer, g % 3);
        for (int i = 0; i < perGroup; ++i) {
            Node* n = Node::create();
            n->setContentSize(Size(40, 40));
            // With 10 groups y goes no higher than 9 * 13 = 117, and with 50 children a group x
            // ends at 49 * 7 = 343, so many nodes overlap in a low strip.
            n->setPosition(static_cast<float>(i * 7 % 700), static_cast<float>(g * 13 % 1000));
            layer->addChild(n, i % 5);
            if (listeners) {
                auto* l = EventListenerTouchOneByOne::create();
                l->onTouchBegan = [n](Touch* t, Event*) {
                    Vec2 p = n->convertTouchToNodeSpace(t);
                    // The 40 repeats the content size set above; change both together. The far
                    // edges are outside: 39.9 hits, 40 misses.
                    return p.x >= 0 && p.y >= 0 && p.x < 40 && p.y < 40;
                };
                dispatcher->addEventListenerWithSceneGraphPriority(l, n);
            }
        }
    }
    // Drops the temporaries of the building now, so that the timed loops don't pay for them.
    AutoreleasePool::getInstance().clear();
    return scene;
}

void BM_TouchTapThroughButtons(benchmark::State& state) {
    const int buttons = static_cast<int>(state.range(0));
    // The division drops remainders, so the argument should be a multiple of 10: 100 gives 10
    // layers of 10, while 105 would give the same.
    buildScene(10, buttons / 10, true);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // The tap at y 501 lies far above the strip of nodes, so each onTouchBegan it reaches
        // returns false and no button claims the touch. Moving it onto a button would measure
        // something else.
        dispatcher->dispatchTouch(EventTouch::EventCode::BEGAN, 0, Vec2(351, 501));
        dispatcher->dispatchTouch(EventTouch::EventCode::MOVED, 0, Vec2(352, 502));
        dispatcher->dispatchTouch(EventTouch::EventCode::ENDED, 0, Vec2(352, 502));
    }
    state.SetItemsProcessed(state.iterations() * 3);
    Director::getInstance()->reset();
}
BENCHMARK(BM_TouchTapThroughButtons)->Arg(100)->Arg(500);

void BM_FrameOfActions(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Scene* scene = buildScene(10, nodes / 10, false);
    // One round lasts 0.5 + 0.25 = 0.75 s, about 45 frames. Repeating forever keeps the load the
    // same however many iterations the library picks.
    for (Node* layer : scene->getChildren())
        for (Node* n : layer->getChildren())
            n->runAction(RepeatForever::create(
                Sequence::create(EaseExponentialOut::create(MoveBy::create(0.5f, Vec2(10, 0))),
                                 ScaleTo::create(0.25f, 1.2f), CallFunc::create([] {}), nullptr)));
    for (auto _ : state)
        Director::getInstance()->stepFrame(1.0f / 60, false);
    state.SetItemsProcessed(state.iterations() * nodes);
    Director::getInstance()->reset();
}
BENCHMARK(BM_FrameOfActions)->Arg(1000);

void BM_FrameOfTimers(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Scene* scene = buildScene(10, nodes / 10, false);
    int calls = 0;
    for (Node* layer : scene->getChildren())
        for (Node* n : layer->getChildren())
            n->schedule([&calls](float) { ++calls; }, 0.1f, "t");
    for (auto _ : state)
        Director::getInstance()->stepFrame(1.0f / 60, false);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * nodes);
    // The timers hold a reference to the local calls, so they must go before this function
    // returns.
    Director::getInstance()->reset();
}
BENCHMARK(BM_FrameOfTimers)->Arg(1000);

void BM_VisitTree(benchmark::State& state) {
    Scene* scene = buildScene(10, static_cast<int>(state.range(0)) / 10, false);
    for (auto _ : state)
        scene->visit(nullptr, Mat4(), 0);
    // Counts the children only; the 10 layers and the scene are visited on top of them.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Director::getInstance()->reset();
}
BENCHMARK(BM_VisitTree)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
