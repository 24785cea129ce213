// The clothes rail of the dress-up screen: the bride's dresses or the groom's suits on
// hangers, neighbours overlapping. Garments are alpha-tested and asked in a fixed order,
// front garment first, so a tap on a transparent part reaches the garment behind.
#pragma once

#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"

class ClothesRail : public ItemList {
public:
    // Builds the garments of the person being dressed and slides them in.
    [[nodiscard]] static ClothesRail* create(float width, float height);

    void initCloths();
    // Slides the rail out; it removes itself when it is gone.
    void endView();

    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

    // The screen's item click: (garment, index, this list).
    ItemClick click;

protected:
    ClothesRail() = default;
};
