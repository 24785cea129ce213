#include "GameData.h"

#include <cstdio>

#include "SpriteHelper.h"
#include "framework/KWVisibleRect.h"
#include "framework/PictureName.h"
#include "widgets/Button.h"

using lace::Vec2;
using namespaceKW::KWVisibleRect;

namespace GameData {

namespace {

int s_gameStep = 0;
int s_human = 0;
int s_cake = 0;
int s_card = 0;
int s_womanIndex = 0;
std::string s_womanHair;
bool s_womanMade = false;
bool s_manMade = false;

constexpr const char* kWomanFile = "womanCache.png";
constexpr const char* kManFile = "manCache.png";
constexpr const char* kFaceFile = "womanFaceCache.png";
constexpr const char* kCakeFile = "cakeCache.png";
constexpr const char* kCardFile = "cardCache.png";

std::string writablePath(const char* file) {
    return lace::FileUtils::getInstance()->getWritablePath() + file;
}

bool exists(const std::string& path) {
    return lace::FileUtils::getInstance()->isFileExist(path);
}

// The next read must decode the new file, not show a stale cached texture.
void forgetTexture(const std::string& path) {
    lace::TextureCache::getInstance()->removeTextureForKey(path);
}

// Where the bride's and the groom's figures stand on screen, and where that point
// lands in their cached pictures.
Vec2 womanPoint() {
    return KWVisibleRect::getRealPoint(148.5f, 549, false, false, true);
}
const Vec2 kWomanHalf(617 * 0.5f, 893 * 0.5f);
Vec2 manPoint() {
    return KWVisibleRect::getRealPoint(157.5f, 574.5f, false, false, true);
}
const Vec2 kManHalf(229 * 0.5f, 893 * 0.5f);

// Draws node into a new width x height render texture and saves it as file.
void writePicture(lace::Node* node, int width, int height, const char* file) {
    std::string path = writablePath(file);
    forgetTexture(path);
    lace::RenderTexture* target = lace::RenderTexture::create(width, height);
    if (!target) {
        lace::log("GameData: cannot make a %d x %d picture for %s", width, height, file);
        return;
    }
    target->beginWithClear(0, 0, 0, 0);
    node->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
    target->end();
    if (!target->saveToFile(path, true)) lace::log("GameData: cannot write %s", file);
}

void saveRenderTexture(lace::RenderTexture* renderTexture, const char* file) {
    if (!renderTexture) return;
    std::string path = writablePath(file);
    forgetTexture(path);
    if (!renderTexture->saveToFile(path, true)) lace::log("GameData: cannot write %s", file);
}

void removePicture(const char* file) {
    std::string path = writablePath(file);
    forgetTexture(path);
    lace::FileUtils::getInstance()->removeFile(path);
}

Button* cachedButton(const char* file, float scale) {
    std::string path = writablePath(file);
    if (!exists(path)) return nullptr;
    Button* button = Button::createWithCache(path);
    if (!button) return nullptr;
    button->setDownColor(lace::Color3B::WHITE);
    button->setScale(scale);
    return button;
}

}  // namespace

void set_game_data(const char* key, bool value) {
    lace::UserDefault* settings = lace::UserDefault::getInstance();
    settings->setBoolForKey(key, value);
    settings->flush();
}

bool get_game_data(const char* key) {
    return lace::UserDefault::getInstance()->getBoolForKey(key, false);
}

void set_game_step(int step) {
    s_gameStep = step;
}
int get_game_step() {
    return s_gameStep;
}

void set_human(int human) {
    s_human = human;
    if (human == 0 || human == 1) {
        s_womanIndex = human;
        s_womanHair = pictureName("famale_hair/f_hair%d_%d.png", human, human);
    }
}
int get_human() {
    return s_human;
}
bool isWoman() {
    return s_human == 0 || s_human == 1;
}
int getWomanIndex() {
    return s_womanIndex;
}
void setWomanHair(std::string path) {
    s_womanHair = std::move(path);
}
std::string getWoManHairPath() {
    return s_womanHair;
}
void set_cake(int cake) {
    s_cake = cake;
}
int get_cake() {
    return s_cake;
}
void set_card(int card) {
    s_card = card;
}
int get_card() {
    return s_card;
}
bool hasMakeWoman() {
    return s_womanMade;
}
bool hasMakeMan() {
    return s_manMade;
}

void clearData() {
    for (const char* file : {kFaceFile, kCakeFile, kCardFile, kWomanFile, kManFile})
        removePicture(file);
    s_gameStep = 0;
    s_human = 0;
    s_cake = 0;
    s_card = 0;
    s_womanMade = false;
    s_manMade = false;
}

void set_GameWoman(lace::Node* bodyLayer) {
    if (!bodyLayer) return;
    bodyLayer->setPosition(kWomanHalf - womanPoint());
    writePicture(bodyLayer, 637, 913, kWomanFile);
    s_womanMade = true;
}

lace::Sprite* get_gameWoman() {
    const Vec2 off = kWomanHalf - womanPoint();
    std::string path = writablePath(kWomanFile);
    if (!exists(path)) return nullptr;
    lace::Sprite* body = lace::Sprite::create(path);
    if (!body) return nullptr;

    const int i = s_womanIndex;
    lace::Sprite* face = get_GameFace();
    if (!face) face = lace::Sprite::create(pictureName("famale face/head%d_1.png", i, 0));
    if (face) {
        face->setAnchorPoint(Vec2(0.5f, 0.5f));
        face->setScale(118 / face->getContentSize().width);
        face->setPosition(KWVisibleRect::getRealPoint(174.5f - 10 * i, 943.5f, false, false, true) +
                          off);
        body->addChild(face, 1);
    }
    if (lace::Sprite* hair = lace::Sprite::create(s_womanHair)) {
        hair->setPosition(KWVisibleRect::getRealPoint(153, 926.5f, false, false, true) + off);
        body->addChild(hair, 1);
    }
    return body;
}

void set_Gameman(lace::Node* figure) {
    if (!figure) return;
    figure->setPosition(kManHalf - manPoint());
    writePicture(figure, 229, 913, kManFile);
    s_manMade = true;
}

lace::Sprite* get_gameman() {
    std::string path = writablePath(kManFile);
    if (!exists(path)) return nullptr;
    return SpriteHelper::spriteCreateWithNoCache(path.c_str());
}

void set_GameFace(lace::RenderTexture* faceRenderTexture) {
    if (!faceRenderTexture || !faceRenderTexture->getSprite()) return;
    lace::Sprite* face = faceRenderTexture->getSprite();
    face->setScale(118.0f / 516);
    face->setAnchorPoint(Vec2(0, 0));
    writePicture(face, 118, 147, kFaceFile);
}

lace::Sprite* get_GameFace() {
    std::string path = writablePath(kFaceFile);
    if (!exists(path)) return nullptr;
    return lace::Sprite::create(path);
}

void set_GameCake(lace::RenderTexture* renderTexture) {
    saveRenderTexture(renderTexture, kCakeFile);
}

void set_GameCard(lace::RenderTexture* renderTexture) {
    saveRenderTexture(renderTexture, kCardFile);
}

Button* get_gameCake() {
    return cachedButton(kCakeFile, 0.5f);
}

Button* get_GameCard() {
    return cachedButton(kCardFile, 0.25f);
}

void saveHuManPictrue() {
    lace::Layer* layer = lace::Layer::create();
    if (isWoman()) {
        if (lace::Sprite* body = lace::Sprite::create("bridebody0_h.png")) {
            KWVisibleRect::setPosition(body, 158.5f, 549, false, false, true);
            layer->addChild(body, 0);
        }
        set_GameWoman(layer);
        return;
    }
    const int h = s_human;
    if (lace::Sprite* body = lace::Sprite::create("groombody0_h.png")) {
        KWVisibleRect::setPosition(body, 157.5f, 574, false, false, true);
        layer->addChild(body, 0);
    }
    std::string facePath = pictureName("male face/head%d.png", h + 1, 0);
    if (lace::Sprite* face = SpriteHelper::spriteCreateWithNoCache(facePath.c_str())) {
        face->setScale(118 / face->getContentSize().width);
        KWVisibleRect::setPosition(face, (h % 2) * 6.5f + 156, 939, false, false, true);
        layer->addChild(face, 1);
    }
    std::string hairPath = pictureName("male hair/m_hair%d_%d.png", h % 2, h % 2);
    if (lace::Sprite* hair = SpriteHelper::spriteCreateWithNoCache(hairPath.c_str())) {
        KWVisibleRect::setPosition(hair, 162, 964.5f, false, false, true);
        layer->addChild(hair, 1);
    }
    set_Gameman(layer);
}

void addParticle(lace::Node* parent, const Vec2& point, int z) {
    if (!parent) return;
    lace::ParticleSystemQuad* particle = lace::ParticleSystemQuad::create("addPlist.plist");
    if (!particle) return;
    if (lace::Texture2D* texture = lace::TextureCache::getInstance()->addImage("addPlist.png"))
        particle->setTexture(texture);
    particle->setPosition(point);
    parent->addChild(particle, z);
}

Vec2 getBlusherPositon() {
    return s_human == 0 ? Vec2(373.5f, 552.5f) : Vec2(378, 522.5f);
}

Vec2 getEyeDecPositon() {
    return s_human == 0 ? Vec2(394.5f, 596) : Vec2(403, 597);
}

Vec2 getLipsPositon() {
    return s_human == 0 ? Vec2(397, 460) : Vec2(405, 450);
}

}  // namespace GameData
