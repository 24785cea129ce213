// The groom: the whole figure goes into his picture. His first suit comes with a
// default necktie.
#pragma once

#include "Human.h"

class Man : public Human {
public:
    [[nodiscard]] static Man* create();
    [[nodiscard]] bool init() override;

    void changeCloth(int index) override;
    void changeHair(int index) override;
    void changeNeck(int index) override;
    void changeBrooch(int index) override;
    void changeShoose(int index) override;
    void saveHuman() override;

    lace::Sprite* getShoes() const { return _shoes; }
    lace::Sprite* getBrooch() const { return _brooch; }
    int getNeckIndex() const { return _neckIndex; }

protected:
    Man() = default;

    int _hairIndex = -1;
    int _clothIndex = -1;
    int _neckIndex = -1;
    lace::Sprite* _shoes = nullptr;
    lace::Sprite* _brooch = nullptr;
    int _shoesIndex = -1;
    int _broochIndex = -1;
};
