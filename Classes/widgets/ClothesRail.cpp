/*
 * Lays out the garments in a row inside the scroll container, then slides the row in from the left
 * with input off until it stops. Dresses and suits overlap in opposite directions, so spacing,
 * drawing order and touch priority are chosen together. endView slides the row back out and
 * removes the rail, and touchEnd passes a tap to click unless _scrolled is set.
 */
#include "widgets/ClothesRail.h"

#include "GameData.h"
#include "framework/Create.h"
#include "framework/InputSwitch.h"
#include "widgets/ItemCategory.h"
#include "widgets/AlphaButton.h"

ClothesRail* ClothesRail::create(float width, float height) {
    ClothesRail* list =
        initAndAutorelease(new ClothesRail(), &ClothesRail::initList, width, height);
    // initCloths uses the container and _viewHeight, so it runs only once initList has succeeded.
    if (list) list->initCloths();
    return list;
}

void ClothesRail::initCloths() {
    const bool woman = GameData::isBride();
    const std::vector<std::string> names = ItemCategory::getInstance().getFilePath(woman ? 0 : 5);
    const int n = static_cast<int>(names.size());
    // Negative space makes neighbours overlap: dresses 600 wide, starting at -80, get left edges
    // -80, 70 and 220.
    setSpace(woman ? -450 : -79);
    setMarginLeft(woman ? -80 : 120);
    float x = _marginLeft;
    float lastWidth = 0;
    _buttons.clear();
    for (int i = 0; i < n; ++i) {
        AlphaButton* garment = AlphaButton::create(names[i]);
        // A skipped garment leaves no gap, and the others keep their catalogue index as tag.
        if (!garment) continue;
        garment->setTag(i);
        garment->setSwallowTouches(true);
        garment->setOnClickListener(this);
        garment->setAnchorPoint(lace::Vec2(0, 0));
        garment->setPosition(x, woman ? 0 : 25);

        lace::Sprite* hanger = lace::Sprite::create("hanger.png");
        if (hanger)
            hanger->setAnchorPoint(woman ? lace::Vec2(0.45f, 0.9f) : lace::Vec2(0.48f, 0.9f));

        // Lower priority numbers are asked first, and must match what is drawn in front. With
        // three dresses the priorities are 3, 2, 1 and the last added is on top; with three suits
        // they are 1, 2, 3 and the z orders 3, 2, 1, so the first is on top.
        garment->setTouchProtity(woman ? n - i : i + 1);
        getContainer()->addChild(garment, woman ? 1 : n - i);

        const lace::Size size = garment->getContentSize();
        if (!woman) {
            if (lace::Sprite* tie = lace::Sprite::create("necktie0.png")) {
                tie->setPosition(size.width / 2, size.height / 2);
                garment->addChild(tie, -1);
                garment->addExtraSprite(tie);
            }
        }
        _buttons.emplace_back(garment);

        if (hanger) {
            hanger->setPosition(x + size.width / 2, _viewHeight - 26);
            getContainer()->addChild(hanger, 0);
        }
        x += size.width + _space;
        lastWidth = size.width;
    }
    setDirection(Direction::HORIZONTAL);
    const float trailing = woman ? lastWidth / 2 : 100;
    setContentSize(lace::Size(x + trailing, _viewHeight));

    lace::Node* content = getContainer();
    content->setPosition(-getContentSize().width, 0);
    content->runAction(lace::Sequence::create(
        lace::CallFunc::create([] { setInput(false); }),
        lace::EaseExponentialOut::create(lace::MoveTo::create(0.5f, lace::Vec2(0, 0))),
        lace::CallFunc::create([this] {
            setDelegate(this);
            setInput(true);
        })));
}

void ClothesRail::endView() {
    lace::Node* content = getContainer();
    const float width = getContentSize().width;
    content->runAction(lace::Sequence::create(
        lace::CallFunc::create([] { setInput(false); }),
        lace::EaseExponentialIn::create(lace::MoveTo::create(0.5f, lace::Vec2(-width, 0))),
        lace::CallFunc::create([this] {
            // Comes before removeFromParent, which can destroy this rail.
            setInput(true);
            removeFromParent();
        })));
}

void ClothesRail::touchEnd(Button* button, int tag, lace::Touch* /*touch*/) {
    if (_scrolled) return;
    if (click) click(button, tag, this);
}
