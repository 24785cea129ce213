// The bride and groom figures and everything worn on them.
#include "Pack.h"

namespace assetgen {

namespace {
Surface framed(int w, int h, const Item& it) {
    Item sized = it;
    sized.width = w, sized.height = h;
    return fallbackPicture(sized);
}
}  // namespace

void addFigureRules(Registry& r) {
    r.add("(bridebody[01](_h)?|dress\\d+(_h)?)\\.png",
          [](const Item& it, auto&) { return framed(617, 893, it); });
    r.add("(groombody0(_h)?|suit\\d|necktie0|necktie/necktie\\d+)\\.png",
          [](const Item& it, auto&) { return framed(229, 893, it); });
}

}  // namespace assetgen
