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

namespace GameData {

void setGameData(const char* key, bool value);
bool getGameData(const char* key);

void setGameStep(int step);
int getGameStep();
void setHuman(int human);
int getHuman();
bool isBride();
int getBrideIndex();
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
bool savePicture(lace::RenderTexture* picture, const char* file);

void setBrideFigure(lace::Node* bodyLayer);
lace::Sprite* getBrideFigure();
void setGroomFigure(lace::Node* figure);
lace::Sprite* getGroomFigure();
void setFacePicture(lace::RenderTexture* faceRenderTexture);
lace::Sprite* getFacePicture();
void setCakePicture(lace::RenderTexture* renderTexture);
void setCardPicture(lace::RenderTexture* renderTexture);
Button* getCakePicture();
Button* getCardPicture();
void saveHumanPicture();

void addParticle(lace::Node* parent, const lace::Vec2& point, int z);
lace::Vec2 getBlusherPosition();
lace::Vec2 getEyeDecorationPosition();
lace::Vec2 getLipsPosition();

}  // namespace GameData
