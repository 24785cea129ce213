/*
 * Shared helpers for the makeup stages: building a bottom list, wiring its picks to the host and
 * sliding the tools layer, plus free functions for pictures, tool tips and water. A stage usually
 * calls addBottomList, then fill, then slideTools, whose closing action runs once the layer has
 * arrived.
 */
#include "makeup/MakeupStage.h"

#include "GameData.h"
#include "framework/VisibleRect.h"
#include "makeup/BrideMakeupLayout.h"
#include "widgets/Button.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"
#include "widgets/MoveSprite.h"

namespace layout = BrideMakeupLayout;

// Returns null if the list cannot be made, so callers test before fill, which uses both the list
// and the adapter unchecked.
ItemList* MakeupStage::addBottomList(float height, float x, float marginRight) {
    ItemList* list = ItemList::create(768, height);
    if (!list) return nullptr;
    list->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    VisibleRect::setPosition(list, x, layout::kListY, false, true, false, false);
    list->setMarginRight(marginRight);
    _studio.tools->addChild(list);
    list->setDirection(lace::ScrollView::Direction::HORIZONTAL);
    return list;
}

void MakeupStage::fill(ItemList* list, ItemAdapter* adapter, int tag) {
    MakeupStageHost* host = &_host;
    adapter->setItemClick([host](Button* b, int i, ItemList* l) { host->itemClick(b, i, l); });
    list->setSpace(layout::kListSpace);
    list->setAdapter(adapter);
    list->setTag(tag);
}

void MakeupStage::slideTools(float dx, lace::FiniteTimeAction* then) {
    _studio.tools->runAction(lace::Sequence::create(
        lace::MoveBy::create(layout::kToolsSlide, lace::Vec2(dx, 0)), then));
}

namespace makeup {

int couple() {
    return GameData::getHuman();
}

lace::Vec2 bottomPoint(float x, float y) {
    return VisibleRect::getRealPoint(x, y, false, true);
}

void showPicture(lace::Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    if (lace::Sprite* look = lace::Sprite::create(file)) {
        // Only the frame is taken from the temporary sprite, so the node keeps its place, tag and
        // running actions.
        sprite->setSpriteFrame(look->getSpriteFrame());
    } else {
        lace::log("WomanMakeUpLayer: no picture %s; the look stays", file.c_str());
    }
}

lace::Vec2 tipAt(const MoveSprite* tool, const lace::Vec2& world) {
    const lace::Node* parent = tool->getParent();
    if (!parent) return tool->tipFor(world);
    // tipFor works in the space of the tool's parent, so the point is converted into that space
    // and the result back to the scene.
    return parent->convertToWorldSpace(tool->tipFor(parent->convertToNodeSpace(world)));
}

void startWater(MoveSprite* shower) {
    lace::ParticleSystemQuad* water = lace::ParticleSystemQuad::create("water.plist");
    if (!water) return;
    water->setPosition(layout::Clean::kWater);
    if (lace::Sprite* drop = lace::Sprite::create("bath_water.png"))
        water->setDisplayFrame(drop->getSpriteFrame());
    water->setTag(layout::kWaterTag);
    shower->addChild(water, layout::Clean::kWaterZ);
}

void stopWater(MoveSprite* shower) {
    // The tag set in startWater is the only link to the water, as no pointer to it is kept.
    shower->removeChildByTag(layout::kWaterTag, true);
}

// Counts any running action, not just moves, and takes null as standing still.
bool isMoving(const lace::Node* node) {
    return node && node->getNumberOfRunningActions() > 0;
}

}  // namespace makeup
