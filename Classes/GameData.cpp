/*
 * Keeps the running wedding's choices in file-level variables and its five pictures as files,
 * handed back as sprites and buttons. A picture goes out through savePicture, which writes at
 * once, or savePictureInBackground, which reads the pixels now and writes on the worker. Both end
 * in forgetTexture on success, or in keepUnsaved and tellSaveFailed on failure. Picture getters
 * ask exists first, which waits for a write of that file and accepts a picture held in memory as
 * well as one on disk. Progress marks take another way, straight to UserDefault, so clearData
 * leaves them alone.
 */
#include "GameData.h"

#include <map>
#include <memory>

#include "FigurePicture.h"
#include "GameControl.h"
#include "SpriteHelper.h"
#include "framework/PictureName.h"
#include "widgets/Button.h"

using lace::Vec2;

namespace GameData {

namespace {

GameStep s_gameStep = GameStep::NewGame;
int s_human = 0;
int s_cake = 0;
int s_card = 0;
int s_womanIndex = 0;
// Brides are 0 and 1 and grooms 2 and 3, so starting at 2 gives a valid groom before one is
// chosen.
int s_groomIndex = 2;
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

// Pictures a full or broken data folder would not take, kept in memory under their file's
// path in the texture cache (held here, so that no purge lets them go): the rest of the
// wedding shows what the player made, not an older file or none.
std::map<std::string, lace::RefPtr<lace::Texture2D>>& unsavedPictures() {
    static std::map<std::string, lace::RefPtr<lace::Texture2D>> kept;
    return kept;
}
bool s_toldSaveFailed = false;

// Pictures being written on the engine's worker, by path: whatever reads or removes one
// waits for its write and the outcome first.
std::map<std::string, int>& pendingPictures() {
    static std::map<std::string, int> pending;
    return pending;
}

// Must run before the file or unsavedPictures is looked at, since the outcome of a write changes
// both. A path with no write counted costs no wait.
void settle(const std::string& path) {
    if (pendingPictures().count(path)) lace::Worker::finish();
}

bool exists(const std::string& path) {
    settle(path);
    return unsavedPictures().count(path) || lace::FileUtils::getInstance()->isFileExist(path);
}

// The next read must decode the new file, not show a stale cached texture.
void forgetTexture(const std::string& path) {
    // Both holds have to go: the map entry alone would keep exists answering true after the file
    // is deleted, and the cache key alone would bring back the old pixels.
    unsavedPictures().erase(path);
    lace::TextureCache::getInstance()->removeTextureForKey(path);
}

void keepUnsaved(lace::Image* image, const std::string& path) {
    // The old entry goes even when image is null: after a failed read-back, a read falls to the
    // file on disk, if there is one, and not to an earlier picture in memory.
    forgetTexture(path);
    if (!image) return;
    if (lace::Texture2D* texture = lace::TextureCache::getInstance()->addImage(image, path)) {
        texture->setFilePath(path);
        unsavedPictures()[path] = texture;
    }
}

// Once a wedding (clearData starts the next), as the save dialog says it: the game goes on.
void tellSaveFailed() {
    if (s_toldSaveFailed) return;
    // Told once a wedding: a notice no dialog could show is tried again at the next failure.
    s_toldSaveFailed = GameControl::getInstance().showDialog(
                           "Pictrue was unable to be saved. Please check your device storage and "
                           "try again",
                           -1, nullptr, false) != nullptr;
    if (!s_toldSaveFailed) lace::log("GameData: no dialog says that a picture is not saved");
}

void removePicture(const char* file) {
    std::string path = writablePath(file);
    // Settling comes first because a write that fails late puts its picture into unsavedPictures,
    // and one that succeeds creates the file; either would undo a removal made before it.
    settle(path);
    forgetTexture(path);
    if (!lace::FileUtils::getInstance()->removeFile(path))
        lace::log("GameData: the old \"%s\" stays", file);
}

// Null when the picture is neither on disk nor in memory, so callers have to check. The scale sets
// the shown size: 0.5 for the cake, 0.25 for the card.
[[nodiscard]] Button* cachedButton(const char* file, float scale) {
    std::string path = writablePath(file);
    if (!exists(path)) return nullptr;
    Button* button = Button::createWithCache(path);
    if (!button) return nullptr;
    button->setDownColor(lace::Color3B::WHITE);
    button->setScale(scale);
    return button;
}

}  // namespace

void setGameData(const char* key, bool value) {
    lace::UserDefault* settings = lace::UserDefault::getInstance();
    settings->setBoolForKey(key, value);
    // Kept in memory meanwhile; the end of the run tries to write it once more.
    if (!settings->flush()) lace::log("GameData: \"%s\" is not saved yet", key);
}

bool getGameData(const char* key) {
    return lace::UserDefault::getInstance()->getBoolForKey(key, false);
}

const char* progressKey(Progress progress) {
    switch (progress) {
        case Progress::DressHouse:
            return "dress_key";
        case Progress::CakeHouse:
            return "cake_key";
        case Progress::CardHouse:
            return "card_key";
        case Progress::Church:
            return "church_key";
        case Progress::Wedding:
            return "share_key";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new mark has no key.
    return "";
}

void reach(Progress progress) {
    setGameData(progressKey(progress), true);
}

bool hasReached(Progress progress) {
    return getGameData(progressKey(progress));
}

void setGameStep(GameStep step) {
    s_gameStep = step;
}
GameStep getGameStep() {
    return s_gameStep;
}

// Choosing a bride also resets her hair to the first one: 1 gives f_hair1_1.png. Choosing 2 or 3
// changes only the groom's index, so the bride's index and hair last while the groom is prepared.
void setHuman(int human) {
    s_human = human;
    if (human == 0 || human == 1) {
        s_womanIndex = human;
        s_womanHair = pictureName("famale_hair/f_hair%d_%d.png", human, human);
    }
    if (human == 2 || human == 3) s_groomIndex = human;
}
int getHuman() {
    return s_human;
}
bool isBride() {
    return s_human == 0 || s_human == 1;
}
int getBrideIndex() {
    return s_womanIndex;
}
int getGroomIndex() {
    return s_groomIndex;
}
void setBrideHairPath(std::string path) {
    s_womanHair = std::move(path);
}
std::string getBrideHairPath() {
    return s_womanHair;
}
void setCake(int cake) {
    s_cake = cake;
}
int getCake() {
    return s_cake;
}
void setCard(int card) {
    s_card = card;
}
int getCard() {
    return s_card;
}
bool hasMadeBride() {
    return s_womanMade;
}
bool hasMadeGroom() {
    return s_manMade;
}

void clearData() {
    // The removals come before the resets: each waits for its picture's write, and a failure
    // reported then sets s_toldSaveFailed, which is cleared only afterwards, so the next wedding
    // can give its own notice. The bride's and groom's indices and the hair path keep their
    // values.
    for (const char* file : {kFaceFile, kCakeFile, kCardFile, kWomanFile, kManFile})
        removePicture(file);
    s_toldSaveFailed = false;
    s_gameStep = GameStep::NewGame;
    s_human = 0;
    s_cake = 0;
    s_card = 0;
    s_womanMade = false;
    s_manMade = false;
}

bool savePicture(lace::RenderTexture* picture, const char* file) {
    if (!picture) return false;
    std::string path = writablePath(file);
    // An earlier background write of the same file has to be through, or it could finish later and
    // put the older picture over this one.
    settle(path);
    if (!picture->saveToFile(path, true)) {
        lace::log("GameData: cannot write %s", file);
        // The render texture still holds the pixels, so the copy for memory is read only when the
        // write has failed.
        lace::RefPtr<lace::Image> image = lace::adopt(picture->newImage());
        keepUnsaved(image.get(), path);
        tellSaveFailed();
        return false;
    }
    forgetTexture(path);
    return true;
}

void savePictureInBackground(lace::RenderTexture* picture, const char* file,
                             const char* notOnDisk) {
    const std::string failed = notOnDisk ? notOnDisk : "";
    if (!picture) {
        if (!failed.empty()) lace::log("%s", failed.c_str());
        return;
    }
    const std::string path = writablePath(file);
    const std::string name = file;
    // Read back now (GL is the main thread's); encoded and written on the worker, as
    // savePicture writes it, with the same outcome once the worker is through.
    lace::RefPtr<lace::Image> image = lace::adopt(picture->newImage());
    if (!image) lace::logWarning("RenderTexture: nothing to save as %s", path.c_str());
    // A count, not a flag: two saves of one path make 2, the first outcome leaves 1, and the path
    // stays pending until the second removes it. Raised before the post, so a read right after
    // this call already waits.
    ++pendingPictures()[path];
    // Shared by both lambdas: the worker's sets it, the main thread's reads it afterwards. It
    // starts false, so a null image ends as a failed write.
    auto saved = std::make_shared<bool>(false);
    lace::Worker::post(
        [image, path, saved] {
            if (!image) return;
            *saved = image->saveToFile(path, false);
            if (!*saved) lace::logWarning("RenderTexture: cannot save %s", path.c_str());
        },
        [image, path, name, saved, failed] {
            if (--pendingPictures()[path] == 0) pendingPictures().erase(path);
            if (!*saved) {
                lace::log("GameData: cannot write %s", name.c_str());
                keepUnsaved(image.get(), path);
                tellSaveFailed();
                if (!failed.empty()) lace::log("%s", failed.c_str());
                return;
            }
            forgetTexture(path);
        });
}

void setBrideFigure(lace::Node* bodyLayer) {
    if (!bodyLayer) return;
    // A picture that cannot be written stays in memory (savePicture says so).
    if (!FigurePicture::writeFigure(bodyLayer, FigureLayout::Bride::kPicture, kWomanFile))
        lace::log("GameData: the bride's picture is not on disk");
    // Set whether or not the file was written: a picture held only in memory counts as made too.
    s_womanMade = true;
}

lace::Sprite* getBrideFigure() {
    std::string path = writablePath(kWomanFile);
    if (!exists(path)) return nullptr;
    // A picture kept unsaved sits in the texture cache under this same path, so it needs no case
    // of its own here.
    lace::Sprite* body = lace::Sprite::create(path);
    if (!body) return nullptr;
    // The file holds the figure without this head, which is added on each call from the face
    // picture, the index and the hair path; a change of hair therefore needs no new body file.
    FigurePicture::addBrideHead(body, getFacePicture(), s_womanIndex, s_womanHair);
    return body;
}

void setGroomFigure(lace::Node* figure) {
    if (!figure) return;
    if (!FigurePicture::writeFigure(figure, FigureLayout::Groom::kPicture, kManFile))
        lace::log("GameData: the groom's picture is not on disk");
    s_manMade = true;
}

lace::Sprite* getGroomFigure() {
    std::string path = writablePath(kManFile);
    if (!exists(path)) return nullptr;
    // The loader below goes around the texture cache and would miss a picture kept in memory, so
    // that texture is used directly.
    if (auto kept = unsavedPictures().find(path); kept != unsavedPictures().end())
        return lace::Sprite::createWithTexture(kept->second.get());
    return SpriteHelper::spriteCreateWithNoCache(path.c_str());
}

void setFacePicture(lace::RenderTexture* faceRenderTexture) {
    if (!FigurePicture::writeFace(faceRenderTexture, kFaceFile))
        lace::log("GameData: the bride's face picture is not on disk");
}

lace::Sprite* getFacePicture() {
    std::string path = writablePath(kFaceFile);
    if (!exists(path)) return nullptr;
    return lace::Sprite::create(path);
}

void setCakePicture(lace::RenderTexture* renderTexture) {
    savePictureInBackground(renderTexture, kCakeFile, "GameData: the cake's picture is not on disk");
}

void setCardPicture(lace::RenderTexture* renderTexture) {
    savePictureInBackground(renderTexture, kCardFile, "GameData: the card's picture is not on disk");
}

Button* getCakePicture() {
    return cachedButton(kCakeFile, 0.5f);
}

Button* getCardPicture() {
    return cachedButton(kCardFile, 0.25f);
}

void saveHumanPicture() {
    // A null figure is harmless to the marks: both setters return before setting theirs.
    lace::Layer* figure = FigurePicture::defaultFigure(s_human);
    if (isBride()) {
        setBrideFigure(figure);
    } else {
        setGroomFigure(figure);
    }
}

void addParticle(lace::Node* parent, const Vec2& point, int z) {
    FigurePicture::addSparkle(parent, point, z);
}

// This and the two getters below give one point for bride 0 and another for any other value; the
// lips, for example, lie at (397, 460) for 0 and (405, 450) for 1.
Vec2 getBlusherPosition() {
    return s_human == 0 ? Vec2(373.5f, 552.5f) : Vec2(378, 522.5f);
}

Vec2 getEyeDecorationPosition() {
    return s_human == 0 ? Vec2(394.5f, 596) : Vec2(403, 597);
}

Vec2 getLipsPosition() {
    return s_human == 0 ? Vec2(397, 460) : Vec2(405, 450);
}

}  // namespace GameData
