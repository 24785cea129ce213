// The bride's lip colours. They are not pictures of their own: each is made the first time it
// is chosen, by turning the hue, saturation and brightness of one of two base lip pictures by
// the colour's entry in "lipsHSV.plist"; each base is decoded once.
#pragma once

#include "lace/lace.h"
#include "widgets/ImageColorSpace.h"

class ScribbleNode;

class LipColours {
public:
    // Reads the colour table.
    void load();
    // The colour's lips become the canvas's target, named as the picture they stand for.
    void use(ScribbleNode* lips, int colour);
    // How many colours have been made by recolouring so far.
    int recolours() const { return _recolours; }

private:
    [[nodiscard]] lace::Image* base(int which);

    lace::RefPtr<lace::Image> _bases[2];
    ImageColorSpace _recolourer;
    lace::ValueMap _table;
    int _recolours = 0;
};
