/*
 * Lays the mirror table and keeps a record for each finger, by touch id, of the tool it holds and
 * the loop sound it started. holdTool opens the record, startToolLoop switches its loop on, and
 * releaseTool ends both when the finger goes. Lookups by touch pass through holdOf, so a record
 * left by an older touch is dropped before anyone acts on it.
 */
#include "MakeUpLayer.h"

#include <algorithm>

#include "framework/SoundPlayer.h"
#include "framework/VisibleRect.h"
#include "widgets/Button.h"
#include "widgets/MoveSprite.h"

bool MakeUpLayer::init() {
    // The plain layer's own setup is left out on purpose: both screens lay out from the
    // canvas origin without a content size of their own.
    if (lace::Sprite* table = lace::Sprite::create("mirrotable.png")) {
        setPosition(table, 384, 512);
        addChild(table, 0);
    }
    return true;
}

void MakeUpLayer::setPosition(lace::Node* node, float x, float y) {
    VisibleRect::setPosition(node, x, y, false, true, false, false);
}

void MakeUpLayer::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {}

// --- what each finger holds --------------------------------------------------------------------

MakeUpLayer::Hold* MakeUpLayer::holdOf(lace::Touch* touch) {
    if (!touch) return nullptr;
    auto it = _holds.find(touch->getID());
    if (it == _holds.end()) return nullptr;
    if (it->second.touch.get() != touch) {
        // A finger whose lift never came; its id is another finger's now.
        _holds.erase(it);
        return nullptr;
    }
    return &it->second;
}

bool MakeUpLayer::isToolSoundOn() const {
    return std::any_of(_holds.begin(), _holds.end(),
                       [](const auto& h) { return h.second.sounding; });
}

void MakeUpLayer::holdTool(Button* button, lace::Touch* touch) {
    auto* tool = dynamic_cast<MoveSprite*>(button);
    if (!tool || !touch) return;
    Hold hold;
    hold.touch = touch;
    hold.tool = tool;
    // The whole record is replaced, so this must run before startToolLoop for the same touch, or
    // the loop's handle and flag would be lost.
    _holds[touch->getID()] = std::move(hold);
}

void MakeUpLayer::startToolLoop(lace::Touch* touch, const char* sound) {
    Hold* hold = holdOf(touch);
    if (!hold) {
        if (!touch) return;
        Hold fresh;
        fresh.touch = touch;
        hold = &(_holds[touch->getID()] = std::move(fresh));
    }
    // Moves call this again and again; the flag keeps a second loop from being laid over the
    // first.
    if (hold->sounding) return;
    hold->sounding = true;
    hold->loop = SoundPlayer::getInstance().playEffectLoop(sound);
}

void MakeUpLayer::stopToolLoop(lace::Touch* touch) {
    Hold* mine = holdOf(touch);
    // Records are compared by address. When the touch has no record, mine is null and every
    // sounding loop counts as another finger's.
    const bool others = std::any_of(_holds.begin(), _holds.end(), [mine](const auto& h) {
        return &h.second != mine && h.second.sounding;
    });
    if (!others) {
        stopToolLoops();
        return;
    }
    if (mine && mine->sounding) SoundPlayer::getInstance().stopEffectLoop(mine->loop);
    if (mine) mine->sounding = false;
}

void MakeUpLayer::releaseTool(lace::Touch* touch) {
    stopToolLoop(touch);
    if (holdOf(touch)) _holds.erase(touch->getID());
}

void MakeUpLayer::stopToolLoops() {
    SoundPlayer::getInstance().stopAllEffect();
    for (auto& [id, hold] : _holds)
        hold.sounding = false;
}

void MakeUpLayer::letGoTools() {
    if (_holds.empty()) return;
    const bool sounding = isToolSoundOn();
    std::map<int, Hold> holds;
    // The map is emptied before any letGo runs, so whatever that sets off finds no holds and
    // cannot change the map being walked.
    holds.swap(_holds);
    for (auto& [id, hold] : holds)
        if (hold.tool) hold.tool->letGo();
    if (sounding) SoundPlayer::getInstance().stopAllEffect();
}
