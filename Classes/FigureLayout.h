// Where the bride's and the groom's pieces stand, in canvas coordinates pinned to the
// left edge of the visible area, and how each figure is framed in its cached picture.
// The dress-up figures, their default pictures and the screens that put a bride's head
// back on her picture all read their places here.
#pragma once

#include <string>

#include "lace/lace.h"

namespace FigureLayout {

// The second bride (human 1) and the second groom (human 3) have a darker skin than the
// first two: their bodies, arms and default pictures are the "<name>_skin1.png" pictures.
inline std::string bodyPicture(const std::string& picture, int human) {
    if (human % 2 == 0 || picture.size() < 4) return picture;
    return picture.substr(0, picture.size() - 4) + "_skin1.png";
}

// A figure's cached picture: the canvas point the figure stands on lands at landsAt of a
// width x height picture.
struct Frame {
    lace::Vec2 standsOn;
    lace::Vec2 landsAt;
    int width;
    int height;
};

namespace Bride {

// Her body; the overlay and every dress are drawn for the same place.
inline constexpr lace::Vec2 kBody{158.5f, 549};
// The middle of her head: bride 1's is drawn 10 units further left than bride 0's.
constexpr lace::Vec2 face(int bride) {
    return {174.5f - 10.0f * bride, 943.5f};
}
inline constexpr lace::Vec2 kHair{153, 926.5f};
// The photo booth puts her hair back one unit right of and below where she wears it.
inline constexpr lace::Vec2 kBoothHair{154, 925.5f};
inline constexpr lace::Vec2 kNecklace{173, 850.5f};
inline constexpr lace::Vec2 kGloves{141, 705};
inline constexpr lace::Vec2 kVeil{106, 625.5f};

inline constexpr Frame kPicture{{148.5f, 549}, {617 * 0.5f, 893 * 0.5f}, 637, 913};

}  // namespace Bride

namespace Groom {

// His body; every suit and necktie is drawn for the same place.
inline constexpr lace::Vec2 kBody{157.5f, 574};
// k is the groom's number within the pair (human mod 2).
constexpr lace::Vec2 face(int k) {
    return {k * 6.5f + 156, 939};
}
constexpr lace::Vec2 hair(int k) {
    return {160.0f + 2 * k, 964.5f};
}
// The default picture of a skipped groom wears his hair at 162 whichever groom he is.
inline constexpr lace::Vec2 kDefaultHair{162, 964.5f};
inline constexpr lace::Vec2 kBrooch{210, 822};
inline constexpr lace::Vec2 kShoes{151.5f, 255.5f};

inline constexpr Frame kPicture{{157.5f, 574.5f}, {229 * 0.5f, 893 * 0.5f}, 229, 913};

}  // namespace Groom

}  // namespace FigureLayout
