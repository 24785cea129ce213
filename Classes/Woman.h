// The bride: body, dress, necklace, gloves and veil in a body layer (which alone goes
// into her picture), face and hair above it in the figure.
#pragma once

#include "Human.h"

class Woman : public Human {
public:
    [[nodiscard]] static Woman* create();
    [[nodiscard]] bool init() override;

    void changeCloth(int index) override;
    void changeHair(int index) override;
    void changeNeck(int index) override;
    void changeGlove(int index) override;
    void changeVeil(int index) override;
    void saveHuman() override;

    lace::Layer* getBodyLayer() const { return _bodyLayer; }
    lace::Sprite* getGlove() const { return _glove; }
    lace::Sprite* getVeil() const { return _veil; }

protected:
    Woman() = default;

    int _hairIndex = -1;
    int _clothIndex = -1;
    int _neckIndex = -1;
    lace::Sprite* _glove = nullptr;
    lace::Sprite* _veil = nullptr;
    int _gloveIndex = -1;
    int _veilIndex = -1;
    lace::Layer* _bodyLayer = nullptr;
};
