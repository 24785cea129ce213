/*
 * Supplies cake stands as fallback pictures forced to 460 by 200, and registers no card rules.
 */
#include "Pack.h"

namespace assetgen {
void addCakeRules(Registry& r) {
    r.add("cake_stand(0|_1)\\.png", [](const Item& it, auto&) {
        Item sized = it;
        sized.width = 460, sized.height = 200;
        return fallbackPicture(sized);
    });
}
void addCardRules(Registry&) {}
}  // namespace assetgen
