// The wedding in progress: who is being prepared, how far the wedding has come,
// the chosen cake and card, and the finished work as five PNG pictures in the
// writable directory (read back as sprites by later screens). The map's progress
// is stored as boolean settings that only ever become true.
//
// GameData keeps the files; FigurePicture draws what goes into them. A picture is
// written beside the old file and renamed over it, and only then is the texture
// cached for the old picture dropped: a failed save keeps the old picture and its
// texture, and after a good one the next read shows the new picture. On disk alpha
// is straight, in memory premultiplied: soft edges survive any number of saves and
// loads.
#pragma once

#include <string>

#include "lace/lace.h"

class Button;

// How far the wedding has come, as the screens mark it and the map reads it (where the
// hopping figure waits, whether the march starts). Kept in memory only.
enum class GameStep {
    NewGame = 0,   // a new game, or back from the ceremony
    MadeUp = 1,    // the makeup or grooming screen became current
    CardDone = 2,  // the card screen finished or left with back
    Dressed = 3,   // the dress-up screen left with next
    CakeDone = 4,  // the cake screen finished or left with back
    Married = 6,   // the ceremony screen was made
};

// The map's progress, stored as settings that only ever become true, so a house once
// reached stays open in every later game.
enum class Progress {
    DressHouse,  // "dress_key"
    CakeHouse,   // "cake_key"
    CardHouse,   // "card_key"
    Church,      // "church_key"
    Wedding,     // "share_key": a wedding has been held (the light behind the church)
};

namespace GameData {

// A stored boolean setting by its key, flushed at once.
void setGameData(const char* key, bool value);
bool getGameData(const char* key);
// The stored key of a progress mark (the one table of them).
const char* progressKey(Progress progress);
// Stores the mark (at once); it is never taken back.
void reach(Progress progress);
bool hasReached(Progress progress);

void setGameStep(GameStep step);
GameStep getGameStep();
void setHuman(int human);
int getHuman();
bool isBride();
int getBrideIndex();
// The groom chosen last (2 or 3; 2 before any), as the bride's index is kept for her.
int getGroomIndex();
void setBrideHairPath(std::string path);
std::string getBrideHairPath();
void setCake(int cake);
int getCake();
void setCard(int card);
int getCard();
bool hasMadeBride();
bool hasMadeGroom();
void clearData();

// Keeps picture as file in the writable directory; false (and a log line) when it
// cannot be written.
[[nodiscard]] bool savePicture(lace::RenderTexture* picture, const char* file);
// The same, read back now and written on the engine's worker (the cake and the card, large
// pictures kept as a screen ends): the outcome (the failure dialog, the picture kept in
// memory, then notOnDisk in the log when given) comes on the main thread, and every read of
// the file here waits for it.
void savePictureInBackground(lace::RenderTexture* picture, const char* file,
                             const char* notOnDisk = nullptr);

void setBrideFigure(lace::Node* bodyLayer);
[[nodiscard]] lace::Sprite* getBrideFigure();
void setGroomFigure(lace::Node* figure);
[[nodiscard]] lace::Sprite* getGroomFigure();
void setFacePicture(lace::RenderTexture* faceRenderTexture);
[[nodiscard]] lace::Sprite* getFacePicture();
void setCakePicture(lace::RenderTexture* renderTexture);
void setCardPicture(lace::RenderTexture* renderTexture);
[[nodiscard]] Button* getCakePicture();
[[nodiscard]] Button* getCardPicture();
void saveHumanPicture();

void addParticle(lace::Node* parent, const lace::Vec2& point, int z);
lace::Vec2 getBlusherPosition();
lace::Vec2 getEyeDecorationPosition();
lace::Vec2 getLipsPosition();

}  // namespace GameData
