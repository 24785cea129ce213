/*
 * Turns picks of a category and a colour into a tool to hold and a canvas to paint on. A category
 * pick swaps the bar's icons, refills the colour list, slides in the panel and the tool and
 * prepares the canvas; a colour pick hides the panel and prepares the canvas again. Touches arrive
 * with the tool's tag, and the tag less kMakeupToolFirst is the category, which indexes the kinds,
 * the canvases and the layout tables alike. addPanel has to run before the first pick, since the
 * colour list lives in the panel and the lip colours are loaded there.
 */
#include "makeup/PaintStage.h"

#include <cstdio>
#include <vector>

#include "GameData.h"
#include "framework/InputSwitch.h"
#include "framework/PictureName.h"
#include "framework/SoundPlayer.h"
#include "framework/VisibleRect.h"
#include "items/ScribbleNode.h"
#include "widgets/Button.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"
#include "widgets/MoveSprite.h"

namespace layout = BrideMakeupLayout;
namespace Paint = BrideMakeupLayout::Paint;
using lace::Vec2;
using makeup::bottomPoint;
using makeup::couple;
using makeup::showPicture;

namespace {

// A category's icon in the bar, picked and not, its tool's picture and the loop it paints to.
struct Kind {
    const char* icon;
    const char* picked;
    const char* tool;
    const char* loop;
};
// The eye shadow's two icons are the other way round from the others', as the art has them.
// The lipstick's tool shows the colour picked ("uselip_<colour>.png").
constexpr Kind kKinds[layout::kCategoryCount] = {
    {"blushes.png", "blushes_h.png", "blushes_use.png", "blusher_use.mp3"},
    {"eyeliner.png", "eyeliner_h.png", "eyeliner_use.png", "eyeliner_use.mp3"},
    {"eyeshadow_h.png", "eyeshadow.png", "eyeshadow_use.png", "eyeliner_use.mp3"},
    {"lips.png", "lips_h.png", "famale face/lips/uselip_0.png", "lipstick_use.mp3"},
    {"masecura.png", "masecura_h.png", "masecura_use.png", "eyeliner_use.mp3"},
};

// Guards the arrays indexed by category: -1, the value before the first pick, fails here, as does
// kCategoryCount itself.
bool isCategory(int c) {
    return c >= 0 && c < layout::kCategoryCount;
}

// The couple goes in twice: "eyelash" for couple 1 and colour 2 gives famale face/eye
// effect1/eyelash1_2.png.
std::string eyePicture(const char* kind, int couple, int colour) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "famale face/eye effect%d/%s%d_%d.png", couple, kind, couple,
                  colour);
    return buf;
}

Vec2 leftPoint(const Vec2& canvas) {
    return VisibleRect::getRealPoint(canvas.x, canvas.y, false, false, true);
}

// By tag, not by place: an icon that could not be made leaves no button.
Button* categoryButton(ItemList* bar, int index) {
    if (!bar) return nullptr;
    for (const auto& b : bar->getButtons())
        if (b->getTag() == index) return b.get();
    return nullptr;
}

}  // namespace

bool PaintStage::hasTool(int tag) const {
    return isCategory(tag - layout::kMakeupToolFirst);
}

void PaintStage::addPanel() {
    _panel = lace::Sprite::create("frame.png");
    if (_panel) {
        _panel->setAnchorPoint(Paint::kPanelAnchor);
        VisibleRect::setPosition(_panel, Paint::kPanel.x, Paint::kPanel.y, false, false, true, false);
        _studio.screen->addChild(_panel, Paint::kPanelZ);
    }
    _lips.load();
}

void PaintStage::enter() {
    std::vector<std::string> icons;
    // The icons go in by category number, so the index of a pick in the bar is the category
    // itself.
    for (const Kind& kind : kKinds)
        icons.emplace_back(kind.icon);
    _bar = addBottomList(Paint::kBarHeight, Paint::kBarX, Paint::kBarMarginRight);
    if (_bar) fill(_bar, ItemAdapter::create(icons), layout::kCategoryList);
    MakeupStageHost* host = &_host;
    slideTools(Paint::kToolsBy, lace::CallFunc::create([host] {
                   setInput(true);
                   host->showNext(true);
               }));
}

MoveSprite* PaintStage::tool(int tag) const {
    // A replaced tool is not reported, even while a finger still paints with it.
    return _tool && _tool->getTag() == tag ? _tool : nullptr;
}

ScribbleNode* PaintStage::canvas(int tag) const {
    return canvasOf(tag - layout::kMakeupToolFirst);
}

bool PaintStage::isSliding() const {
    return makeup::isMoving(_panel) || makeup::isMoving(_tool);
}

void PaintStage::touchMove(int tag, lace::Touch* touch) {
    // No range check here: the tag has to be one that hasTool accepts.
    const int c = tag - layout::kMakeupToolFirst;
    // Painting puts the colours away.
    hidePanel();
    _host.startToolLoop(touch, kKinds[c].loop);
    // The tool of this tag: the current one, or one replaced while its finger held it.
    MoveSprite* tool = _tool && _tool->getTag() == tag ? _tool : nullptr;
    // Current and replaced can share a tag: the blusher is held, the eyeliner is picked, then the
    // blusher again. The held one is then the tool that paints.
    for (MoveSprite* old : _replaced)
        if (old->getTag() == tag && old->isHeld()) tool = old;
    ScribbleNode* canvas = _canvases[c];
    if (canvas && tool)
        canvas->paint(makeup::tipAt(tool, touch->getPreviousLocation()),
                      makeup::tipAt(tool, touch->getLocation()));
}

void PaintStage::touchUp(int tag, lace::Touch* /*touch*/) {
    std::erase_if(_replaced, [](MoveSprite* old) {
        if (old->isHeld()) return false;
        // Gone from sight now, from the screen once this touch is over.
        old->setVisible(false);
        old->setEnable(false);
        old->runAction(lace::RemoveSelf::create());
        return true;
    });
    // The wand would hide the lashes it has just painted: it goes back to where it came in.
    if (tag != layout::kMakeupToolFirst + layout::kMascara || !_tool || _tool->getTag() != tag ||
        !_tool->isEnable())
        return;
    // A wand not yet enabled is still sliding in and does not get here: stopping its actions would
    // also drop the step that enables it.
    _tool->stopAllActions();
    _tool->runAction(lace::EaseExponentialOut::create(
        lace::MoveTo::create(Paint::kToolHome, bottomPoint(Paint::kToolAt.x, Paint::kToolAt.y))));
}

void PaintStage::pickCategory(int category, ItemList* bar) {
    if (!isCategory(category)) return;
    if (category == _category) {
        showPanel();
        return;
    }
    // The old icon is put back while _category still names it; at the first pick there is none.
    if (_category >= 0) showPicture(categoryButton(bar, _category), kKinds[_category].icon);
    _category = category;
    showPicture(categoryButton(bar, category), kKinds[category].picked);

    CategoryAdapter* adapter = CategoryAdapter::create(category + layout::kMakeupToolFirst);
    MakeupStageHost* host = &_host;
    adapter->setItemClick([host](Button* b, int i, ItemList* l) { host->itemClick(b, i, l); });
    // The list is made once and later picks just change its adapter. Without a panel there is no
    // list, yet the tool and the canvas are still prepared, in colour 0.
    if (_colours) {
        _colours->changeAdapter(adapter);
    } else if (_panel) {
        _colours = ItemList::create(Paint::kColourList.width, Paint::kColourList.height);
        if (_colours) {
            _colours->setTag(layout::kColourList);
            _colours->setAnchorPoint(Vec2(0.5f, 0.5f));
            _colours->setPosition(Paint::kColourListAt);
            _colours->setDirection(lace::ScrollView::Direction::VERTICAL);
            _colours->setSpace(layout::kListSpace);
            _colours->setMarginBottom(Paint::kColourListMarginBottom);
            _colours->setAdapter(adapter);
            _panel->addChild(_colours);
        }
    }
    showPanel();
    bringTool(category, 0);
    prepareCanvas(category, 0);
}

// The tool in play stays; only the lipstick shows its colour, so only it changes picture. Before
// any category is picked, prepareCanvas turns back at -1.
void PaintStage::pickColour(int colour) {
    hidePanel();
    prepareCanvas(_category, colour);
    if (_category == layout::kLipstick)
        showPicture(_tool, pictureName("famale face/lips/uselip_%d.png", colour));
}

void PaintStage::showPanel() {
    if (!_panel) return;
    const Vec2 out = leftPoint(Paint::kPanelOut);
    if (_panel->getPositionX() < out.x)
        _panel->runAction(
            lace::EaseExponentialOut::create(lace::MoveTo::create(Paint::kPanelMove, out)));
}

void PaintStage::hidePanel() {
    if (!_panel) return;
    // touchMove calls this at each move, so a panel at or left of kPanelInBelow must not start
    // another slide.
    if (_panel->getPositionX() > leftPoint(Paint::kPanelInBelow).x)
        _panel->runAction(lace::EaseExponentialIn::create(
            lace::MoveTo::create(Paint::kPanelMove, leftPoint(Paint::kPanelHidden))));
}

void PaintStage::bringTool(int category, int colour) {
    // Removing a held tool would take it out from under the finger, so it moves to _replaced and
    // touchUp removes it. _tool is null from here on, and stays so if the new tool cannot be made.
    if (_tool && _tool->isHeld()) {
        _replaced.push_back(_tool);
        _tool = nullptr;
    } else if (_tool) {
        _tool->removeFromParentAndCleanup(true);
        _tool = nullptr;
    }
    if (!isCategory(category)) return;
    const std::string file = category == layout::kLipstick
                                 ? pictureName("famale face/lips/uselip_%d.png", colour)
                                 : std::string(kKinds[category].tool);
    MoveSprite* tool = MoveSprite::create(file);
    if (!tool) {
        lace::log("WomanMakeUpLayer: no tool %s", file.c_str());
        return;
    }
    tool->setTag(category + layout::kMakeupToolFirst);
    tool->setSwallowTouches(true);
    tool->setOnClickListener(_studio.listener);
    tool->setAnchorPoint(Paint::kToolAnchors[category]);
    tool->setTargetAnPoint(Paint::kToolTips[category]);
    _studio.screen->addChild(tool, Paint::kToolZ);
    // No finger may take it until the slide has ended and the callback enables it.
    tool->setEnable(false);
    VisibleRect::setPosition(tool, Paint::kToolFrom.x, Paint::kToolFrom.y, false, true, false, true);
    // Where a touch the system takes away sends it back.
    tool->savePosition(bottomPoint(Paint::kToolAt.x, Paint::kToolAt.y));
    // The callback can hold the bare pointer because the action belongs to the tool: removing the
    // tool with cleanup drops both.
    tool->runAction(lace::Sequence::create(
        lace::EaseExponentialOut::create(
            lace::MoveTo::create(Paint::kToolIn, bottomPoint(Paint::kToolAt.x, Paint::kToolAt.y))),
        lace::CallFunc::create([tool] { tool->setEnable(true); })));
    _tool = tool;
}

ScribbleNode* PaintStage::canvasOf(int category) const {
    return isCategory(category) ? _canvases[category] : nullptr;
}

void PaintStage::prepareCanvas(int category, int colour) {
    if (!isCategory(category)) return;
    const Paint::Canvas& info = Paint::kCanvases[category];
    // A reference into the array, so a canvas made below is kept at once; one that fails stays
    // null and is tried again at the next pick.
    ScribbleNode*& canvas = _canvases[category];
    if (canvas) {
        // A new colour, or the category picked again, wipes what was painted.
        canvas->resetCanvas();
    } else {
        canvas = ScribbleNode::create(info.width, info.height);
        if (!canvas) return;
        // Eyeliner, eye shadow and mascara share one centre; the z order from the layout table
        // places each among the face's children.
        const Vec2 centre = category == layout::kBlusher    ? GameData::getBlusherPosition()
                            : category == layout::kLipstick ? GameData::getLipsPosition()
                                                            : GameData::getEyeDecorationPosition();
        // The centre is a point on the screen but the canvas is a child of the face, so it is
        // converted through world space; from then on it moves with the face.
        canvas->setPosition(_studio.face->convertToNodeSpace(
            _studio.screen->convertToWorldSpace(bottomPoint(centre.x, centre.y))));
        _studio.face->addChild(canvas, info.z);
    }
    const int k = couple();
    std::string target;
    // Blusher for couple 1 in colour 2 gives famale face/blusher/blusher1_2.png. The lipstick
    // leaves the name empty, as _lips supplies its picture.
    switch (category) {
        case layout::kBlusher:
            target = pictureName("famale face/blusher/blusher%d_%d.png", k, colour);
            break;
        case layout::kEyeliner:
            target = eyePicture("eyeline", k, colour);
            break;
        case layout::kEyeShadow:
            target = eyePicture("eyeshadow", k, colour);
            break;
        case layout::kMascara:
            target = eyePicture("eyelash", k, colour);
            break;
        default:
            break;
    }
    if (category == layout::kLipstick) {
        _lips.use(canvas, colour);
    } else if (!canvas->useTarget(target, info.target)) {
        lace::log("WomanMakeUpLayer: no makeup picture %s", target.c_str());
    }
    if (!canvas->useBrush("hole_stencimiddle.png", Scribble::BrushPaint))
        lace::log("WomanMakeUpLayer: no makeup brush; the makeup paints nothing");
}
