// The cake and card screens' part of a plan: a choice of cake or card, then items of each
// category (a colour painted with the finger, stickers dragged), then next.
#pragma once

#include <string>

#include "autoplay/Plan.h"

namespace autoplay {

// A cake: a frosting painted, an icing, two extras, a topper dragged; next.
void decorateCake(Plan& plan);
// A card: a background, a colour painted, an extra, a sticker dragged; next.
void decorateCard(Plan& plan);

}  // namespace autoplay
