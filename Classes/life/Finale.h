// The celebration when the wedding's ceremony opens: a ribbon cheers "Congratulations!" in
// the player's language, the rings pop up over the couple, hearts rise between them, the
// couple smile, confetti rains, two doves fly over, bells ring and the wedding music swells.
// It is sight and sound only: nothing of it takes a touch, and after kLength seconds it is
// gone, every node of it, and the music back at its own volume (at once if the screen goes
// before). A picture kept during it shows it; one kept after does not.
//
// Nothing of it draws from the one seeded generator (the petals and sparkles of the run stay
// the same): the confetti's places and times come from a fixed sequence of its own.
#pragma once

#include <vector>

#include "lace/lace.h"

class Finale : public lace::Node {
public:
    // The ceremony's couple, either of which may be missing; in the screen's space. Never null:
    // each of its pictures that cannot be made is left out.
    [[nodiscard]] static Finale* create(lace::Node* groom, lace::Node* bride);

    static constexpr float kLength = 5.6f;
    static constexpr int kConfetti = 36;
    // The ribbon's place (a canvas y pinned to the bottom edge) and size.
    static constexpr float kBannerY = 300;
    static constexpr float kBannerScale = 0.85f;
    // The couple smile at it, this long.
    static constexpr float kSmileAt = 0.5f;
    static constexpr float kSmileFor = 2.5f;
    static constexpr const char* kSound = "life/finale.mp3";
    // The wedding music's swell: (seconds from the start, how far from its own volume towards
    // the loudest, SoundPlayer::setMusicSwell), in turn.
    struct Level {
        float at;
        float level;
    };
    static const std::vector<Level>& swell();

    lace::Sprite* banner() const { return _banner; }
    lace::Sprite* rings() const { return _rings; }
    bool isOver() const { return _over; }

    void onEnter() override;
    void onExit() override;

protected:
    Finale() = default;

private:
    void begin();
    void end();
    void addBanner();
    void addRings(const lace::Vec2& between);
    void addHearts(const lace::Vec2& between);
    void addConfetti();
    void addDoves();
    void smile();

    lace::Node* _groom = nullptr;  // the screen's, not held
    lace::Node* _bride = nullptr;
    lace::Sprite* _banner = nullptr;
    lace::Sprite* _rings = nullptr;
    bool _begun = false;
    bool _over = false;
};
