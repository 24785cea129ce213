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

void set_game_data(const char* key, bool value);
bool get_game_data(const char* key);

void set_game_step(int step);
int get_game_step();
void set_human(int human);
int get_human();
bool isWoman();
int getWomanIndex();
void setWomanHair(std::string path);
std::string getWoManHairPath();
void set_cake(int cake);
int get_cake();
void set_card(int card);
int get_card();
bool hasMakeWoman();
bool hasMakeMan();
void clearData();

// Keeps picture as file in the writable directory; false (and a log line) when it
// cannot be written.
bool savePicture(lace::RenderTexture* picture, const char* file);

void set_GameWoman(lace::Node* bodyLayer);
lace::Sprite* get_gameWoman();
void set_Gameman(lace::Node* figure);
lace::Sprite* get_gameman();
void set_GameFace(lace::RenderTexture* faceRenderTexture);
lace::Sprite* get_GameFace();
void set_GameCake(lace::RenderTexture* renderTexture);
void set_GameCard(lace::RenderTexture* renderTexture);
Button* get_gameCake();
Button* get_GameCard();
void saveHuManPictrue();

void addParticle(lace::Node* parent, const lace::Vec2& point, int z);
lace::Vec2 getBlusherPositon();
lace::Vec2 getEyeDecPositon();
lace::Vec2 getLipsPositon();

}  // namespace GameData
