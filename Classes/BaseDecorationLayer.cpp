/*
 * Runs the shared part of a decoration screen, from choosing items to leaving for the next step.
 * Category presses and grid picks both come through itemClick, which opens the grid or passes the
 * pick to the screen and closes it again. The next button leads to next, which fixes the
 * destination, keeps the picture, strips the screen down to the decorated container and lets an
 * action sequence change the step. The child pointers are not owned, so whatever removes those
 * children must also null them; _decorations and the adapters hold references of their own.
 */
#include "BaseDecorationLayer.h"

#include <utility>

#include "GameControl.h"
#include "GameData.h"
#include "life/Hint.h"
#include "life/Hints.h"
#include "framework/Create.h"
#include "framework/Dialog.h"
#include "framework/EventLayer.h"
#include "framework/PictureName.h"
#include "framework/SoundPlayer.h"
#include "framework/VisibleRect.h"
#include "widgets/Button.h"
#include "widgets/Captions.h"
#include "widgets/CategoryAdapter.h"
#include "widgets/DecorationMoveSprite.h"
#include "widgets/GridView.h"
#include "widgets/ItemCategory.h"
#include "widgets/SelectableAdapter.h"

using lace::Vec2;

namespace {

// The blocker lies under the category list and the grid, so both stay in front of it while it is
// on. The reset and next buttons, at 60, lie over the grid, and the chooser lies over all of
// these.
constexpr int kBlockerZ = 19, kCategoryListZ = 20, kGridZ = 30, kChooserZ = 90;

}  // namespace

void DecorationButtonClick::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    if (tag == BaseDecorationLayer::kResetButton) {
        _owner->openResetDialog();
    } else if (tag == BaseDecorationLayer::kNextButton) {
        _owner->next();
    }
}

void DecorationButtonClick::DialogBtnClick(Dialog* /*dialog*/, int tag, int button) {
    // Only button 0 of the reset question goes ahead; any other answer or dialog tag changes
    // nothing.
    if (tag != BaseDecorationLayer::kResetDialogTag || button != 0) return;
    SoundPlayer::getInstance().playEffect("reset.mp3");
    _owner->reset();
}

BaseDecorationLayer::~BaseDecorationLayer() {
    lace::log("decoration release");
}

void BaseDecorationLayer::onShown() {
    Hint::attach(this, hints::decoration(*this));
}

bool BaseDecorationLayer::init() {
    if (!Step::init()) return false;
    // Must run before the buttons are made, since it fills in the pictures and places that
    // addButton is given.
    initNecessary();
    auto addButton = [this](const std::string& picture, const lace::Vec2& at, int tag) {
        // An empty name means the screen wants no such button, so nothing is logged. The cast
        // gives every return of the lambda the same type, which its deduced return type needs.
        if (picture.empty()) return static_cast<Button*>(nullptr);
        Button* button = Button::create(picture);
        if (!button) {
            lace::log("BaseDecorationLayer: no button picture \"%s\"", picture.c_str());
            return button;
        }
        button->setPosition(at);
        button->setTag(tag);
        // Both buttons and the reset dialog share this one listener, which keeps a plain pointer
        // back to the screen that owns it.
        if (!_buttonListener) _buttonListener = std::make_unique<DecorationButtonClick>(this);
        button->setOnClickListener(_buttonListener.get());
        addChild(button, kButtonZOrder);
        return button;
    };
    _resetButton = addButton(_resetPicture, _resetPosition, kResetButton);
    _nextButton = addButton(_nextPicture, _nextPosition, kNextButton);
    return true;
}

void BaseDecorationLayer::openResetDialog() {
    // A screen with neither button has no listener yet, so it is made here when needed.
    if (!_buttonListener) _buttonListener = std::make_unique<DecorationButtonClick>(this);
    if (!GameControl::getInstance().showDialog(_resetMessage, kResetDialogTag,
                                               _buttonListener.get(), true))
        lace::log("BaseDecorationLayer: no reset dialog; nothing is reset");
}

void BaseDecorationLayer::itemClick(Button* button, int index, ItemList* list) {
    if (!list) return;
    if (list == _itemGrid) {
        // The screen gets the pick while the grid is still open; closeGrid then empties the grid
        // and forgets the category.
        gridItemClick(button, index, ItemCategory::getInstance().getCurrentCategory());
        closeGrid();
        return;
    }
    if (list != _categoryList) return;
    SoundPlayer::getInstance().playEffect("select.mp3");
    if (_categoryIds.empty()) return;
    // A second press on the open category closes it: with category 2 open, pressing index 2 sets
    // _openCategory back to -1.
    if (index == _openCategory) {
        closeGrid();
        return;
    }
    // Position i in the bar stands for _categoryIds[i], so an index without an id opens nothing.
    if (index < 0 || index >= static_cast<int>(_categoryIds.size()) || !_itemGrid) return;
    // On for as long as a category is open; closeGrid turns it off again.
    if (_gridBlocker) _gridBlocker->setTouchEnable(true);
    _openCategory = index;
    CategoryAdapter* adapter = CategoryAdapter::create(_categoryIds[index]);
    // Grid picks come back to itemClick too, which tells them from category presses by the list
    // they arrive with.
    adapter->setItemClick([this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
    _itemAdapter = adapter;
    _itemGrid->changeAdapter(adapter);
}

void BaseDecorationLayer::buildCategoryBar(const std::vector<std::string>& pictures,
                                           const std::vector<std::string>& highlights,
                                           std::vector<int> ids) {
    // Each piece that cannot be made is left out: the screen can still be left.
    _gridBlocker = EventLayer::create();
    if (_gridBlocker) {
        _gridBlocker->setOpacity(0);
        addChild(_gridBlocker, kBlockerZ);
    }

    _categoryList = ItemList::create(510, 140);
    if (_categoryList) {
        _categoryList->setAnchorPoint(Vec2(0.5f, 1));
        VisibleRect::setPosition(_categoryList, 384, 954, true);
        _categoryList->setDirection(lace::ScrollView::Direction::HORIZONTAL);
        _categoryList->setSpace(20);
        addChild(_categoryList, kCategoryListZ);
    } else {
        lace::log("BaseDecorationLayer: no category bar");
    }
    _categoryAdapter = SelectableAdapter::create(pictures, highlights);
    // Set even when the bar could not be made; the adapter is simply not attached then.
    _categoryAdapter->setItemClick(
        [this](Button* b, int i, ItemList* l) { itemClick(b, i, l); });
    if (_categoryList) _categoryList->setAdapter(_categoryAdapter.get());

    // Must run parallel to the pictures, because the index of the pressed button looks up its
    // category here.
    _categoryIds = std::move(ids);

    // Between the category list and the buttons, whatever the screen's height: its top at
    // canvas 789 pinned to the top, its bottom 250 above the screen's (the reset and next
    // buttons reach 240; at 215 the lowest row went under them on 3:4).
    const float height = lace::Director::getInstance()->getVisibleSize().height;
    // The width holds four columns of 160 and three gaps of 22: 640 + 66 = 706. The height is the
    // visible height less 235 above and 250 below, so 1024 leaves 539.
    _itemGrid = GridView::create(706, height - (1024 - 789) - 250);
    if (!_itemGrid) {
        lace::log("BaseDecorationLayer: no item grid");
        return;
    }
    _itemGrid->setItemSize(lace::Size(160, 160));
    _itemGrid->setCol(4);
    _itemGrid->setAnchorPoint(Vec2(0.5f, 1));
    _itemGrid->setSpace(22);
    VisibleRect::setPosition(_itemGrid, 384, 789, true);
    _itemGrid->setDirection(lace::ScrollView::Direction::VERTICAL);
    addChild(_itemGrid, kGridZ);
}

void BaseDecorationLayer::buildChooser(const char* pattern, const std::vector<Vec2>& places,
                                       float scale, ButtonTouchListener* listener) {
    _chooser = EventLayer::create();
    if (!_chooser) {
        lace::log("BaseDecorationLayer: nothing to choose from");
        return;
    }
    _chooser->setPosition(0, 0);
    addChild(_chooser, kChooserZ);
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        const std::string picture = pictureName(pattern, i);
        Button* choice = Button::create(picture);
        if (!choice) {
            lace::log("BaseDecorationLayer: no choice picture \"%s\"", picture.c_str());
            continue;
        }
        // The tag is the place's index, not a running count: if picture 1 of three is missing, the
        // other two still report 0 and 2.
        choice->setTag(i);
        choice->setSwallowTouches(true);
        if (scale != 1) choice->setScale(scale);
        choice->setOnClickListener(listener);
        VisibleRect::setPosition(choice, places[i].x, places[i].y);
        _chooser->addChild(choice);
    }
}

std::vector<Button*> BaseDecorationLayer::getChooserButtons() const {
    std::vector<Button*> v;
    // With no chooser, or once it is removed, the result is empty.
    if (_chooser)
        for (lace::Node* c : _chooser->getChildren())
            if (auto* b = dynamic_cast<Button*>(c)) v.push_back(b);
    return v;
}

void BaseDecorationLayer::removeChooser() {
    if (!_chooser) return;
    // The pressed button is still running its handler when this is called. The extra reference
    // keeps the chooser and its buttons alive past the removal, and autorelease gives it back
    // later.
    _chooser->retain();
    _chooser->autorelease();
    _chooser->removeFromParentAndCleanup(true);
    // The parent held the chooser, so the plain pointer must not outlive the removal; the getters
    // test it for null.
    _chooser = nullptr;
}

void BaseDecorationLayer::clearCategoryHighlight() {
    // A missing list and an adapter of another type both give null here, and then nothing is done.
    if (auto* categories = dynamic_cast<SelectableAdapter*>(
            _categoryList ? _categoryList->getCurrAdapter() : nullptr))
        categories->click();
}

DecorationMoveSprite* BaseDecorationLayer::addSticker(lace::Node* container, int z,
                                                      const std::string& picture, const Vec2& at) {
    DecorationMoveSprite* sticker = DecorationMoveSprite::create(picture);
    if (!sticker) {
        lace::log("BaseDecorationLayer: no decoration picture \"%s\"", picture.c_str());
        return nullptr;
    }
    // The sticker's words are its children, so they move, turn and scale with it.
    Captions::addTo(sticker, picture);
    sticker->setSwallowTouches(true);
    VisibleRect::setPosition(sticker, at.x, at.y);
    container->addChild(sticker, z);
    // Holds a reference beside the container's, so stickers can be enabled or removed later
    // without searching the container.
    _decorations.emplace_back(sticker);
    sticker->setMoveType(MoveInRect);
    return sticker;
}

void BaseDecorationLayer::enableDecorations(bool enable) {
    for (const auto& d : _decorations)
        d->setEnable(enable);
}

void BaseDecorationLayer::removeDecorations() {
    // The references in the list keep each decoration alive through its removal; clear lets them
    // go afterwards.
    for (const auto& d : _decorations)
        d->removeFromParentAndCleanup(true);
    _decorations.clear();
}

bool BaseDecorationLayer::colourEntry(const lace::ValueMap& table, const std::string& key,
                                      const char* tableName, int hsb[3]) {
    auto entry = table.find(key);
    // The type is checked before the value is read as a list. Entries past the third are ignored:
    // 30, 20, -10, 5 gives 30, 20, -10.
    if (entry != table.end() && entry->second.getType() == lace::Value::Type::VECTOR &&
        entry->second.asValueVector().size() >= 3) {
        const lace::ValueVector& v = entry->second.asValueVector();
        for (int i = 0; i < 3; ++i)
            hsb[i] = v[i].asInt();
        return true;
    }
    lace::log("BaseDecorationLayer: %s has no colour \"%s\"; the base picture is used as it is",
              tableName, key.c_str());
    // hsb is filled on failure too, so a caller that goes on regardless works with zeros and not
    // with leftover values.
    hsb[0] = hsb[1] = hsb[2] = 0;
    return false;
}

void BaseDecorationLayer::addFinishStars(lace::Node* container) {
    lace::ParticleSystemQuad* stars = lace::ParticleSystemQuad::create("makeup.plist");
    if (!stars) return;
    // The star picture is optional: without it the effect is still added, with the texture left as
    // it was created.
    if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("starParticle.png"))
        stars->setTexture(t);
    // The middle of the 768 by 1024 canvas.
    VisibleRect::setPosition(stars, 384, 512);
    container->addChild(stars, 300);
}

void BaseDecorationLayer::closeGrid() {
    // The grid lets go of the adapter before the reference to it is dropped; the other way round
    // it could be left with a freed one. Closing a grid that is already closed does no harm.
    if (_itemGrid) _itemGrid->changeAdapter(nullptr);
    _itemAdapter.reset();
    _openCategory = -1;
    if (_gridBlocker) _gridBlocker->setTouchEnable(false);
}

std::vector<Button*> BaseDecorationLayer::getCategoryButtons() const {
    return buttonsOf(_categoryList);
}

std::vector<Button*> BaseDecorationLayer::getGridItems() const {
    return buttonsOf(_itemGrid);
}

StepId BaseDecorationLayer::stepAfter() {
    // The ceremony marks every wedding that reached it.
    return GameData::getGameStep() == GameStep::Married ? StepId::Ceremony : StepId::Map;
}

bool BaseDecorationLayer::onBack() {
    // Once next has run, the sequence on the container changes the step, so the key is taken and
    // does nothing.
    if (_finishing) return true;
    // Read before markDone, because the answer depends on the game step and marking the work done
    // can change it.
    const StepId after = stepAfter();
    GameControl& control = GameControl::getInstance();
    // Marked first: the map made next reads the key to open its houses.
    control.markDone();
    control.goTo(after, When::Now);
    SoundPlayer::getInstance().playEffect("previous.mp3");
    return true;
}

void BaseDecorationLayer::next() {
    if (_finishing) return;
    // Set before any other work, so a second press on next or the back key cannot start another
    // departure.
    _finishing = true;
    // Kept in a member because the sequence uses it long after markDone below; asking stepAfter
    // again then could give another answer.
    _after = stepAfter();
    // Comes before showFinished, which takes the screen apart and sets a new anchor on the
    // container.
    keepPicture();
    const Finish f = finish();
    lace::Node* container = f.container;
    // Takes the container out and adds it again, so the action is started only after this.
    showFinished(container, f.anchor);
    // Zooming takes 0 to 0.8 s, then the next step is asked for and the stars appear. The picture
    // holds until 1.6 s, f.away runs for its own length, and only then is the step changed.
    container->runAction(lace::Sequence::create(
        lace::EaseExponentialOut::create(lace::ScaleTo::create(0.8f, f.zoom)),
        lace::CallFunc::create([this, container] {
            // Zoomed in: the next step is made and waits for the end.
            GameControl::getInstance().goTo(_after, When::Later);
            addFinishStars(container);
        }),
        lace::DelayTime::create(0.8f), f.away,
        lace::CallFunc::create([this, container, offScreen = f.offScreenBeforeSwap] {
            if (offScreen) {
                // It is running this very action, so it stays to the end of the frame.
                container->retain();
                container->autorelease();
                container->removeFromParentAndCleanup(true);
            }
            // The same destination as the earlier request with When::Later, this time to be shown
            // at once.
            GameControl::getInstance().goTo(_after, When::Now);
        })));
    // Runs as soon as next is pressed, not when the sequence ends, so the progress is marked
    // before the picture has left.
    GameControl::getInstance().markDone();
    SoundPlayer::getInstance().playEffect("female_pellory_fantastic_igirl.mp3");
}

void BaseDecorationLayer::place(lace::Node* node, const Vec2& canvas) {
    VisibleRect::setPosition(node, canvas.x, canvas.y);
}

void BaseDecorationLayer::showFinished(lace::Node* container, const lace::Vec2& anchor) {
    // The container may be one of the children removed below; this reference holds it until it is
    // added again.
    lace::RefPtr<lace::Node> keep(container);
    // The lists, the grid and the buttons go, and their touch listeners with them; the next
    // button asking for this is among them, so they stay to the end of the frame.
    for (lace::Node* child : getChildren()) {
        child->retain();
        child->autorelease();
    }
    removeAllChildren();
    // All these pointed to children that have just been removed. With null in them, the getters
    // and the checks in itemClick and closeGrid see a screen without lists.
    _itemGrid = nullptr;
    _categoryList = nullptr;
    _gridBlocker = nullptr;
    _resetButton = nullptr;
    _nextButton = nullptr;
    _chooser = nullptr;
    _itemAdapter.reset();
    _openCategory = -1;
    // The finished picture under two layers that take every touch; without them it shows all
    // the same.
    if (EventLayer* under = EventLayer::create()) addChild(under, 300);
    // With the anchor ignored for the position, the new anchor changes the point the zoom works
    // about without shifting the picture.
    container->setIgnoreAnchorPointForPosition(true);
    container->setAnchorPoint(anchor);
    // The layer below, the container and the cover share z 300, so the order in which they are
    // added is what stacks them.
    addChild(container, 300);
    if (EventLayer* cover = EventLayer::create()) {
        cover->setOpacity(0);
        addChild(cover, 300);
    }
}

lace::Sprite* BaseDecorationLayer::recolouredSprite(lace::Image* base, int hue, int saturation,
                                                    int brightness) {
    if (!base) return nullptr;
    lace::Image* recoloured = _colorSpace.imageWithHSB(base, hue, saturation, brightness);
    if (!recoloured || !recoloured->getData()) return nullptr;
    // Works on a copy, because premultiplying changes the bytes in place and the recoloured image
    // is to stay straight.
    std::vector<unsigned char> pixels(recoloured->getData(),
                                      recoloured->getData() + recoloured->getDataLen());
    // Takes a count of pixels, not bytes: a 2 by 2 picture has 16 bytes and so 4 pixels. A colour
    // value of 200 at alpha 128 becomes about 100.
    lace::Image::premultiplyPixels(pixels.data(), pixels.size() / 4);
    // The last argument marks the pixels as premultiplied and must agree with the step above, or
    // soft edges would be blended wrongly.
    lace::Texture2D* texture =
        initAndAutorelease(new lace::Texture2D(), &lace::Texture2D::initWithData, pixels.data(),
                           recoloured->getWidth(), recoloured->getHeight(), true);
    return texture ? lace::Sprite::createWithTexture(texture) : nullptr;
}

lace::Image* loadStraightPicture(const std::string& file) {
    lace::Image* decoded = lace::Image::createWithImageFile(file);
    if (!decoded || !decoded->getData()) return nullptr;
    // Already straight, so the decoded image itself is returned and no copy is made.
    if (!decoded->hasPremultipliedAlpha()) return decoded;
    std::vector<unsigned char> pixels(decoded->getData(),
                                      decoded->getData() + decoded->getDataLen());
    // Divides the colour by alpha again: 100 at alpha 128 becomes about 199. Rounding makes this
    // close but not exact, and where alpha is 0 there is no colour to bring back.
    lace::Image::unpremultiplyPixels(pixels.data(), pixels.size() / 4);
    // The final false marks the new image as straight, matching the converted bytes.
    return initAndAutorelease(new lace::Image(), &lace::Image::initWithRawData, pixels.data(),
                              decoded->getWidth(), decoded->getHeight(), false);
}
