// An item bar as the game builds it: a scroll view of 30 item buttons (sprites
// with a touch listener each), dragged across for 60 frames and released, the
// frame drawn each time (logic only, and logic and drawing).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchView.h"
#include "lace/lace.h"

using namespace lace;

namespace {

void dragBar(benchmark::State& state, bool draw) {
    if (draw && !benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    Director* director = Director::getInstance();
    director->reset();
    if (draw) director->setOpenGLView(benchView());
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    // Null without a view: the sprites stay empty.
    Texture2D* t = rawTexture(std::vector<unsigned char>(100 * 100 * 4, 200), 100, 100);

    ScrollView* bar = ScrollView::create(Size(700, 120));
    bar->setDirection(ScrollView::Direction::HORIZONTAL);
    bar->setPosition(34, 100);
    int taps = 0;
    for (int i = 0; i < 30; ++i) {
        Sprite* item = t ? Sprite::createWithTexture(t) : Sprite::create();
        item->setContentSize(Size(100, 100));
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(10.0f + 110 * i, 10);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [item](Touch* touch, Event*) {
            return item->getBoundingBox().containsPoint(
                item->getParent()->convertToNodeSpace(touch->getLocation()));
        };
        l->onTouchEnded = [&taps](Touch*, Event*) { ++taps; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, item);
        bar->getContainer()->addChild(item);
    }
    bar->setContentSize(Size(10 + 110 * 30, 120));
    scene->addChild(bar);
    director->stepFrame(1.0f / 60, draw);
    EventDispatcher* d = director->getEventDispatcher();
    // The host presents after each frame; headless that waits for the frame to be drawn.
    auto step = [&] {
        director->stepFrame(1.0f / 60, draw);
        if (draw) benchView()->present();
    };
    for (auto _ : state) {
        bar->setContentOffset(Vec2());
        Vec2 p(600, 160);
        d->dispatchTouch(EventTouch::EventCode::BEGAN, 1, p);
        step();
        for (int f = 0; f < 60; ++f) {
            p.x -= 8;
            d->dispatchTouch(EventTouch::EventCode::MOVED, 1, p);
            step();
        }
        d->dispatchTouch(EventTouch::EventCode::ENDED, 1, p);
        step();
    }
    state.counters["frames_per_drag"] = 62;
    state.counters["offset"] = bar->getContentOffset().x;
    director->reset();
}

void BM_ScrollView30ItemsDrag60Frames(benchmark::State& state) {
    dragBar(state, false);
}
void BM_ScrollView30ItemsDrag60FramesDrawn(benchmark::State& state) {
    dragBar(state, true);
}

BENCHMARK(BM_ScrollView30ItemsDrag60Frames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollView30ItemsDrag60FramesDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
