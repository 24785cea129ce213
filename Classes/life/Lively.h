// Each screen's figures brought to life (FigureLife), in one place: which node is a figure's
// head, which one breathes and about what point, and who reacts to what.
#pragma once

#include <string>

#include "lace/lace.h"

class FigureLife;
class Human;

namespace lively {

// The menu's couple picture: both heads blink; the couple breathes once it has slid in.
FigureLife* menuCouple(lace::Sprite* couple, float arrivesAfter);
// The figure being dressed: blinks, breathes, and hops and smiles at each new thing worn.
FigureLife* dressFigure(Human* figure);
// A makeup or grooming screen: the big head blinks and smiles, the shoulders (the neck
// picture) breathe. The life is the head's child.
FigureLife* closeUp(lace::Sprite* head, lace::Sprite* neck, int human);
// The ceremony's couple, from their kept pictures (either may be null): each has a life of
// its own, and blinks and breathes out of step with the other. The figures' numbers and the
// bride's hair picture are asked, as their pictures do not say. Her picture keeps its two
// children (her face and her hair): her eyes and her life go on her face.
void ceremonyCouple(lace::Sprite* groom, int groomHuman, lace::Sprite* bride, int brideHuman,
                    const std::string& brideHair);

// The couple popup's portrait of figure (its button's tag) laughs while it is pressed: a
// picture of it laughing, the button's size, laid on the button the first time.
constexpr int kPortraitSmileTag = 26;
void showPortraitSmile(lace::Node* portrait, int figure, bool on);
lace::Sprite* portraitSmile(const lace::Node* portrait);

}  // namespace lively
