#include "Autoplay.h"

#include <algorithm>
#include <map>

#include "BaseDressLayer.h"
#include "ChoosePepoe.h"
#include "ChooseStep.h"
#include "GameControl.h"
#include "GameData.h"
#include "MaiLayer.h"
#include "PlaceholderStep.h"
#include "framework/MyDialog.h"
#include "framework/OporationLayer.h"
#include "widgets/Button.h"
#include "widgets/ClothScollView.h"
#include "widgets/MyScollView.h"
#include "widgets/TranslantEventBtn.h"

namespace {

using lace::Node;
using lace::Vec2;

lace::Scene* runningScene() {
    return lace::Director::getInstance()->getRunningScene();
}

bool inputOn() {
    return lace::Director::getInstance()->getEventDispatcher()->isEnabled();
}

template <typename T>
T* findFirst(Node* root) {
    if (!root) return nullptr;
    if (auto* t = dynamic_cast<T*>(root)) return t;
    for (Node* c : root->getChildren())
        if (T* t = findFirst<T>(c)) return t;
    return nullptr;
}

BaseStepLayer* currentStep() {
    OporationLayer* host = GameControl::getInstance().isOperateLayer();
    return host ? host->getCurentStep() : nullptr;
}

template <typename T>
T* current() {
    return dynamic_cast<T*>(currentStep());
}

// Shown, running and not moving: something a player would press now.
bool pressable(const Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (auto* b = dynamic_cast<const Button*>(node); b && !b->isEnable()) return false;
    return true;
}

// Inside the window of every scroll view the node lies in.
bool inWindows(const Node* node, const Vec2& world) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        if (auto* sv = dynamic_cast<const lace::ScrollView*>(n)) {
            Vec2 p = sv->convertToNodeSpace(world);
            if (p.x < 0 || p.y < 0 || p.x > sv->getViewSize().width ||
                p.y > sv->getViewSize().height)
                return false;
        }
    }
    return true;
}

// Points of a picture of the given size, on a grid, nearest the middle first.
std::vector<Vec2> probePoints(const lace::Size& size) {
    constexpr int kSteps = 24;
    std::vector<Vec2> v;
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i)
            v.emplace_back(size.width * (i + 0.5f) / kSteps, size.height * (j + 0.5f) / kSteps);
    const Vec2 mid(size.width / 2, size.height / 2);
    std::stable_sort(v.begin(), v.end(), [&](const Vec2& a, const Vec2& b) {
        return a.distance(mid) < b.distance(mid);
    });
    return v;
}

// The alpha of a sprite's picture at a point of its node space, from the decoded file
// (0 outside it or when the picture cannot be read).
int alphaAt(const lace::Sprite* sprite, const Vec2& local) {
    static std::map<std::string, lace::RefPtr<lace::Image>> pictures;
    const std::string& name = sprite->getPictureName();
    auto it = pictures.find(name);
    if (it == pictures.end()) {
        it = pictures.emplace(name, lace::Image::createWithImageFile(name)).first;
    }
    lace::Image* image = it->second.get();
    if (!image) return 0;
    const lace::Size& size = sprite->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height) return 0;
    int x = static_cast<int>(local.x * image->getWidth() / size.width);
    int y = image->getHeight() - 1 - static_cast<int>(local.y * image->getHeight() / size.height);
    x = std::clamp(x, 0, image->getWidth() - 1);
    y = std::clamp(y, 0, image->getHeight() - 1);
    return image->getData()[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3];
}

// Whether an alpha-tested button's look (its picture and extra sprites) is opaque at a
// scene point.
bool opaqueAt(TranslantEventBtn* button, const Vec2& world) {
    if (alphaAt(button, button->convertToNodeSpace(world)) > 0) return true;
    for (const auto& extra : button->getExtraSprites())
        if (alphaAt(extra.get(), extra->convertToNodeSpace(world)) > 0) return true;
    return false;
}

}  // namespace

std::optional<Vec2> Autoplay::pressPoint(Button* button,
                                         const std::vector<TranslantEventBtn*>& front) {
    if (!pressable(button)) return std::nullopt;
    auto* alpha = dynamic_cast<TranslantEventBtn*>(button);
    for (const Vec2& local : probePoints(button->getContentSize())) {
        Vec2 world = button->convertToWorldSpace(local);
        if (!inWindows(button, world)) continue;
        if (alpha && !opaqueAt(alpha, world)) continue;
        bool covered = false;
        for (TranslantEventBtn* f : front) {
            if (opaqueAt(f, world)) {
                covered = true;
                break;
            }
        }
        if (!covered) return world;
        if (!alpha) break;
    }
    return std::nullopt;
}

namespace {

Button* childButton(Node* parent, int tag) {
    return parent ? dynamic_cast<Button*>(parent->getChildByTag(tag)) : nullptr;
}

std::optional<Vec2> house(int tag) {
    ChooseStep* map = current<ChooseStep>();
    if (!map || findFirst<ChoosePepoe>(map)) return std::nullopt;
    return Autoplay::pressPoint(childButton(map->getMap(), tag));
}

std::optional<Vec2> hostNext() {
    OporationLayer* host = GameControl::getInstance().isOperateLayer();
    if (!host || !host->getNextBtn() || !host->getPendingStep()) return std::nullopt;
    return Autoplay::pressPoint(host->getNextBtn());
}

std::optional<Vec2> dialogYes() {
    OporationLayer* host = GameControl::getInstance().isOperateLayer();
    auto* dialog = findFirst<MyDialog>(host);
    if (!dialog || dialog->isBusy()) return std::nullopt;
    return Autoplay::pressPoint(dialog->getBtnYes());
}

std::optional<Vec2> couple(int tag) {
    auto* popup = findFirst<ChoosePepoe>(currentStep());
    if (!popup) return std::nullopt;
    return Autoplay::pressPoint(childButton(popup->getButtonLayer(), tag));
}

template <PlaceholderStep::Stage S>
bool placeholderShown() {
    auto* step = current<PlaceholderStep>();
    return step && step->getStage() == S;
}

}  // namespace

Autoplay::Autoplay() {
    tap("start", []() -> std::optional<Vec2> {
        auto* menu = findFirst<MaiLayer>(runningScene());
        return menu ? Autoplay::pressPoint(childButton(menu, 1)) : std::nullopt;
    });
    tap("the first bride", [] { return couple(0); });
    tap("the makeup house", [] { return house(ChooseStep::kMakeup); });
    waitFor("the makeup screen", placeholderShown<PlaceholderStep::WomanMakeUp>);
    tap("next after makeup", hostNext);
    tap("the dress house", [] { return house(ChooseStep::kDress); });
    planDressUp("the bride");
    tap("the cake house", [] { return house(ChooseStep::kCake); });
    waitFor("the cake screen", placeholderShown<PlaceholderStep::Cake>);
    tap("next after the cake", hostNext);
    tap("the card house", [] { return house(ChooseStep::kCard); });
    waitFor("the card screen", placeholderShown<PlaceholderStep::Card>);
    tap("next after the card", hostNext);
    tap("the church", [] { return house(ChooseStep::kChurch); });
    tap("yes, prepare the groom", dialogYes);
    tap("the first groom", [] { return couple(2); });
    tap("yes, decorate the bridegroom", dialogYes);
    waitFor("the grooming screen", placeholderShown<PlaceholderStep::ManMakeUp>);
    tap("next after grooming", hostNext);
    tap("the dress house again", [] { return house(ChooseStep::kDress); });
    planDressUp("the groom");
    waitFor("the march into the church", placeholderShown<PlaceholderStep::Share>);
    _steps.push_back({"the pictures of the couple", nullptr, nullptr, [] {
                          const std::string dir = lace::FileUtils::getInstance()->getWritablePath();
                          auto* files = lace::FileUtils::getInstance();
                          bool ok = true;
                          for (const char* f : {"womanCache.png", "manCache.png"}) {
                              if (!files->isFileExist(dir + f)) {
                                  lace::log("Autoplay: %s is missing", f);
                                  ok = false;
                              }
                          }
                          return ok ? 0 : 1;
                      }});
}

void Autoplay::tap(const std::string& name, std::function<std::optional<Vec2>()> target) {
    _steps.push_back({name, std::move(target), nullptr, nullptr});
}

void Autoplay::waitFor(const std::string& name, std::function<bool()> ready) {
    _steps.push_back({name, nullptr, std::move(ready), nullptr});
}

void Autoplay::planDressUp(const char* who) {
    const std::string w = who;
    waitFor("the rail for " + w, [] {
        auto* dress = current<BaseDressLayer>();
        return dress && dress->getClothList() && inputOn() &&
               dress->getClothList()->getContainer()->getNumberOfRunningActions() == 0;
    });
    tap("a garment for " + w, []() -> std::optional<Vec2> {
        auto* dress = current<BaseDressLayer>();
        ClothScollView* rail = dress ? dress->getClothList() : nullptr;
        if (!rail) return std::nullopt;
        // Front garments are asked first: the bride's right neighbours, the groom's left.
        const bool bride = GameData::isWoman();
        const auto& all = rail->getButtons();
        for (int i : {1, 2, 0, 3}) {
            if (i >= static_cast<int>(all.size())) continue;
            std::vector<TranslantEventBtn*> front;
            for (int j = 0; j < static_cast<int>(all.size()); ++j)
                if (bride ? j > i : j < i)
                    front.push_back(static_cast<TranslantEventBtn*>(all[j].get()));
            if (auto p = Autoplay::pressPoint(all[i].get(), front)) return p;
        }
        return std::nullopt;
    });
    tap("next to the accessories of " + w, [] {
        return Autoplay::pressPoint(
            childButton(current<BaseDressLayer>(), BaseDressLayer::kNextButton));
    });
    for (int category = 0; category < 4; ++category) {
        tap("accessory category " + std::to_string(category) + " of " + w,
            [category]() -> std::optional<Vec2> {
                auto* dress = current<BaseDressLayer>();
                if (!dress || dress->getClothList()) return std::nullopt;
                auto* bar =
                    dynamic_cast<MyScollView*>(dress->getChildByTag(BaseDressLayer::kCategoryBar));
                if (!bar || bar->getContainer()->getNumberOfRunningActions() > 0)
                    return std::nullopt;
                if (category >= static_cast<int>(bar->getButtons().size())) return std::nullopt;
                return Autoplay::pressPoint(bar->getButtons()[category].get());
            });
        tap("an item of category " + std::to_string(category) + " of " + w,
            [category]() -> std::optional<Vec2> {
                auto* dress = current<BaseDressLayer>();
                if (!dress || dress->getSelectedCategory() != category) return std::nullopt;
                MyScollView* list = dress->getItemList();
                if (!list) return std::nullopt;
                // The top items first (the list holds them bottom to top).
                const auto& items = list->getButtons();
                for (auto it = items.rbegin(); it != items.rend(); ++it)
                    if (auto p = Autoplay::pressPoint(it->get())) return p;
                return std::nullopt;
            });
    }
    tap("next to the map for " + w, [] {
        return Autoplay::pressPoint(
            childButton(current<BaseDressLayer>(), BaseDressLayer::kNextButton));
    });
}

std::vector<std::string> Autoplay::stepNames() const {
    std::vector<std::string> v;
    for (const Step& s : _steps)
        v.push_back(s.name);
    return v;
}

const std::string& Autoplay::currentStep() const {
    static const std::string done = "done";
    return _next < _steps.size() ? _steps[_next].name : done;
}

bool Autoplay::beforeFrame(uint64_t /*frame*/, lace::HostInput& input) {
    if (_fingerDown) {
        input.touchUp(0, _downAt);
        _fingerDown = false;
        _settle = kSettleFrames;
        return true;
    }
    if (_settle > 0) {
        --_settle;
        return true;
    }
    if (_next >= _steps.size()) return false;
    Step& step = _steps[_next];
    if (step.finish) {
        _status = step.finish();
        lace::log("Autoplay: finished with status %d", _status);
        _next = _steps.size();
        return false;
    }
    if (++_waited > kStepTimeoutFrames) {
        lace::log("Autoplay: stuck at \"%s\"", step.name.c_str());
        _status = 1;
        return false;
    }
    if (!inputOn()) return true;
    if (step.ready) {
        if (!step.ready()) return true;
        lace::log("Autoplay: %s", step.name.c_str());
    } else {
        std::optional<Vec2> at = step.tapTarget();
        if (!at) return true;
        lace::log("Autoplay: tap %s at (%.1f, %.1f)", step.name.c_str(), at->x, at->y);
        input.touchDown(0, *at);
        _downAt = *at;
        _fingerDown = true;
    }
    ++_next;
    _waited = 0;
    return true;
}
