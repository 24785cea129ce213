// Figures that live: their eyes blink every few seconds, they breathe, and they smile with
// their eyes (and hop) at something new. It is all done on the figure's own nodes: pictures
// of shut and smiling eyes laid over each head (the pack draws them the size of the head's
// picture, so they lie on its centre), a Breath on the body, and a clock of its own that this
// node keeps (one frame of the virtual clock at a time, so every run is the same run).
//
// Pictures that are kept (a figure, the face, the ceremony) are taken at a still moment:
// a Still puts every running figure at rest (eyes open, no breath, no hop) while it lives,
// and back as it was after, so a kept picture is the same whenever it is taken.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lace/lace.h"

class Breath;

class FigureLife : public lace::Node {
public:
    // The pictures laid over a head: its eyes shut, and smiling ("" when it never smiles).
    struct Eyes {
        std::string shut;
        std::string smiling;
    };
    // A head picture's overlays: a bride (0, 1) or a groom (2, 3), by the figure's number.
    static Eyes eyesOf(int human);

    // Seconds between the starts of two blinks, in turn; a blink keeps the eyes shut this long.
    static const std::vector<float>& blinkGaps();
    static constexpr float kBlinkShut = 0.12f;
    // When the first head blinks; every further head this much later, so two never blink as one.
    static constexpr float kFirstBlink = 1.3f;
    static constexpr float kNextHeadLater = 0.7f;
    // A breath: its length and how much taller the figure grows at its fullest.
    static constexpr float kBreathPeriod = 3.2f;
    static constexpr float kBreathDepth = 0.008f;
    // Shoulders seen close up breathe less: the table they rest on stays where it is.
    static constexpr float kCloseUpBreathDepth = 0.005f;
    // A reaction: the smile's length, and the hop.
    static constexpr float kSmile = 1.0f;
    static constexpr float kHopHeight = 16;
    static constexpr float kHopTime = 0.4f;
    // The canvas height the figures stand on (the dress-up floor).
    static constexpr float kFeetY = 290;

    // A life for the figure under root (it becomes root's child, and goes with it).
    static FigureLife* attach(lace::Node* root);
    // The first life among root's children, or null.
    static FigureLife* of(const lace::Node* root);

    // Eyes laid over face, centred on `at` in face's space, at scale; their first blink at
    // firstBlink seconds (by default kFirstBlink, each further head kNextHeadLater later).
    void addEyes(lace::Node* face, const lace::Vec2& at, float scale, const Eyes& eyes,
                 float firstBlink = -1);
    // Eyes over a head picture (516 wide) or any picture drawn to its proportions: on the
    // face's centre, scaled from 516 to the face's width.
    void addEyesOnHead(lace::Node* face, const Eyes& eyes);
    // The body breathes about its anchor point, starting after delay, its height growing by
    // depth at the fullest.
    void breathe(lace::Node* body, float delay = 0, float depth = kBreathDepth);
    // A layer (which its anchor does not move) breathes about pivot instead, a point of its
    // content; at rest, and in a still picture, it has the anchor it had. While a sparkle is
    // being born on a watched figure, the figure stands at rest.
    void breatheAbout(lace::Layer* body, const lace::Vec2& pivot);
    // Smiles with its eyes for a moment (kSmile, or as long as asked), and hops when it
    // breathes and hop is asked.
    void react(bool hop, float smileFor = kSmile);
    // Reacts (with a hop) whenever a picture shown on figure, or on one of its layers,
    // changes or joins: something new is worn.
    void watch(lace::Node* figure);

    // The march: the figure steps along, bobbing and leaning from foot to foot, until it is
    // taken away; two figures walk side by side leaning opposite ways.
    static constexpr float kWalkStep = 0.36f;
    static constexpr float kWalkBob = 10;
    static constexpr float kWalkLean = 2.5f;
    static void walk(lace::Node* figure, bool leftFirst);

    // What the tests look at.
    const std::vector<lace::Sprite*>& shutEyes() const { return _shutSprites; }
    const std::vector<lace::Sprite*>& smilingEyes() const { return _smileSprites; }
    Breath* breath() const { return _breath.get(); }
    bool isSmiling() const { return _smileLeft > 0; }
    // Seconds this life has run.
    double age() const { return _time; }
    int reactions() const { return _reactions; }

    // Every running figure at rest while it lives.
    class Still {
    public:
        Still();
        ~Still();
        Still(const Still&) = delete;
        Still& operator=(const Still&) = delete;

    private:
        struct Kept {
            lace::RefPtr<lace::Node> node;
            lace::Vec2 position;
            float scaleY;
            bool visible;
            lace::Vec2 anchor;
        };
        std::vector<Kept> _kept;
    };

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    FigureLife() = default;
    ~FigureLife() override;

private:
    struct Head {
        lace::Sprite* shut = nullptr;     // a child of the face
        lace::Sprite* smiling = nullptr;  // null when it never smiles
        double nextBlink = 0;
        size_t gap = 0;
        double openAt = -1;
    };
    void showEyes();
    std::vector<std::pair<lace::Sprite*, std::string>> wardrobe() const;

    std::vector<Head> _heads;
    std::vector<lace::Sprite*> _shutSprites, _smileSprites;
    // Run by the body; the body is the figure or one of its screen's nodes, so it lives as
    // long as this node runs.
    lace::RefPtr<Breath> _breath;
    lace::Node* _body = nullptr;
    double _time = 0;
    double _smileLeft = 0;
    int _reactions = 0;
    lace::Node* _watched = nullptr;  // an ancestor or this node's parent
    std::vector<std::pair<lace::Sprite*, std::string>> _worn;
    bool _wornKnown = false;
};
