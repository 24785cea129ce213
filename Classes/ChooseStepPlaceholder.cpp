/*
 * Shows the map's picture on an otherwise empty step once the step resumes; create deletes the
 * object again when init fails.
 */
#include "ChooseStepPlaceholder.h"

#include <algorithm>

#include "framework/KWVisibleRect.h"

ChooseStepPlaceholder* ChooseStepPlaceholder::create() {
    auto* step = new ChooseStepPlaceholder();
    if (step->init()) {
        step->autorelease();
        return step;
    }
    delete step;
    return nullptr;
}

void ChooseStepPlaceholder::onResume() {
    // The map's picture, covering the visible area as the map will; skipped when missing.
    lace::Sprite* map = lace::Sprite::create("map.jpg");
    if (!map) return;
    const lace::Size& real = namespaceKW::KWVisibleRect::getRealDesignSize();
    float scale = real.height / map->getContentSize().height;
    // The width ratio counts only when the height ratio does not enlarge: a 1000 x 1200 map in
    // 1100 x 1100 gives 0.92, then 1.1.
    if (scale <= 1) scale = std::max(1.0f, real.width / map->getContentSize().width);
    map->setScale(scale);
    map->setPosition(namespaceKW::KWVisibleRect::getCenterOfScene());
    addChild(map, 0);
}
