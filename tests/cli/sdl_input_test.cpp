#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lace/window/SDLInput.h"

using namespace lace;

namespace {

struct Recorder : WindowInput {
    std::vector<std::string> rows;
    // A finger's row as it was; a mouse's says so.
    void onTouch(TouchPhase phase, int id, const Vec2& p, TouchSource source) override {
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        std::ostringstream s;
        s << names[static_cast<int>(phase)] << " " << id << " " << p.x << "," << p.y;
        if (source == TouchSource::MOUSE) s << " mouse";
        if (source == TouchSource::PEN) s << " pen";
        rows.push_back(s.str());
    }
    void onKeyBack(bool pressed) override { rows.push_back(pressed ? "back down" : "back up"); }
    void onBackground() override { rows.push_back("background"); }
    void onForeground() override { rows.push_back("foreground"); }
    void onQuit() override { rows.push_back("quit"); }
    void onFileDrop(const std::string& path) override { rows.push_back("drop " + path); }
};

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

TEST(SDLInput, EachFingerAndTheMouseIsOneTouchEmulatedMouseDropped) {
    SDLInput in;
    in.setSizes(Size(540, 960), Size(1080, 1920), Size(1080, 1920));  // half-size window units
    Recorder r;
    const SDL_Event events[] = {
        mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
        finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f),
        mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID),  // the finger's mouse twin
        finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f),                 // delivered twice: once only
        finger(SDL_FINGERDOWN, 101, 0.0f, 1.0f),
        mouse(SDL_MOUSEMOTION, 12, 22),
        mouse(SDL_MOUSEMOTION, 280, 250, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERMOTION, 100, 0.75f, 0.25f),
        finger(SDL_FINGERUP, 100, 0.75f, 0.5f),
        mouse(SDL_MOUSEBUTTONUP, 280, 250, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERUP, 100, 0.75f, 0.5f),  // already up
        mouse(SDL_MOUSEBUTTONUP, 12, 22),
        finger(SDL_FINGERDOWN, 102, 0.1f, 0.1f),    // takes the lowest free id again
        finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f),  // never went down
    };
    for (const auto& e : events)
        in.handle(e, r);
    EXPECT_EQ(r.rows,
              (std::vector<std::string>{"began 0 20,40 mouse", "began 1 540,480", "began 2 0,1920",
                                        "moved 0 24,44 mouse", "moved 1 810,480",
                                        "ended 1 810,960", "ended 0 24,44 mouse",
                                        "began 0 108,192"}));
    EXPECT_EQ(in.activeTouches(), 2u);
}

TEST(SDLInput, BackKeyBackgroundAndQuit) {
    SDLInput in;
    Recorder r;
    const SDL_Event events[] = {
        key(SDL_KEYDOWN, SDLK_ESCAPE),     key(SDL_KEYDOWN, SDLK_ESCAPE, 1),
        key(SDL_KEYUP, SDLK_ESCAPE),       key(SDL_KEYDOWN, SDLK_BACKSPACE),
        key(SDL_KEYDOWN, SDLK_a),          finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
        window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_MINIMIZED),
        window(SDL_WINDOWEVENT_RESTORED),  window(SDL_WINDOWEVENT_RESTORED),
        window(SDL_WINDOWEVENT_CLOSE),
    };
    for (const auto& e : events)
        in.handle(e, r);
    // The finger held while the window went away is cancelled, so nothing stays pressed.
    EXPECT_EQ(r.rows, (std::vector<std::string>{"back down", "back up", "back down",
                                                "began 0 0.5,0.5", "cancelled 0 0.5,0.5",
                                                "background", "foreground", "quit"}));
    EXPECT_EQ(in.activeTouches(), 0u);
}

// A file dropped on the window arrives by its path (SDL's copy of the name is freed; the
// sanitizer pass would see it leak otherwise), a drop without a name is nothing.
TEST(SDLInput, ADroppedFileArrivesByItsPath) {
    SDLInput in;
    Recorder r;
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup("/photos/wedding.jpg");
    in.handle(e, r);
    e.drop.file = nullptr;
    in.handle(e, r);
    EXPECT_EQ(r.rows, std::vector<std::string>{"drop /photos/wedding.jpg"});
}

TEST(SDLInput, PointsAreMappedThroughTheLetterboxAndABarReachesNothing) {
    // A 396x704 frame in a window of 350x210 units drawn at twice that in pixels: the frame
    // shows at 232..468 x 0..420 of the drawable, 116..234 x 0..210 of the window.
    SDLInput in;
    in.setSizes(Size(350, 210), Size(700, 420), Size(396, 704));
    Recorder r;
    const SDL_Event events[] = {
        mouse(SDL_MOUSEBUTTONDOWN, 60, 100),  // on the left bar: nothing
        mouse(SDL_MOUSEMOTION, 175, 100),     // no touch is down
        mouse(SDL_MOUSEBUTTONUP, 175, 100),
        finger(SDL_FINGERDOWN, 1, 0.9f, 0.5f),  // on the right bar: nothing
        finger(SDL_FINGERUP, 1, 0.9f, 0.5f),
        mouse(SDL_MOUSEBUTTONDOWN, 175, 105),  // the frame's centre
        mouse(SDL_MOUSEMOTION, 10, 0),         // slides onto the bar: held at the left edge
        mouse(SDL_MOUSEBUTTONUP, 300, 210),
        finger(SDL_FINGERDOWN, 2, 0.5f, 0.0f),  // the frame's top edge
        finger(SDL_FINGERMOTION, 2, 1.0f, 1.0f),
        finger(SDL_FINGERUP, 2, 1.0f, 1.0f),
    };
    for (const auto& e : events)
        in.handle(e, r);
    EXPECT_EQ(r.rows,
              (std::vector<std::string>{"began 0 198,352 mouse", "moved 0 0,0 mouse",
                                        "ended 0 396,704 mouse", "began 0 198,0",
                                        "moved 0 396,704", "ended 0 396,704"}));
    EXPECT_EQ(in.activeTouches(), 0u);
}

TEST(SDLInput, F11AndAltReturnToggleFullscreen) {
    auto withMod = [](SDL_Keycode k, Uint16 mod, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
        SDL_Event e = key(type, k, repeat);
        e.key.keysym.mod = mod;
        return e;
    };
    struct Case {
        SDL_Event e;
        bool toggles;
    } cases[] = {
        {withMod(SDLK_F11, KMOD_NONE), true},
        {withMod(SDLK_RETURN, KMOD_LALT), true},
        {withMod(SDLK_RETURN, KMOD_RALT), true},
        {withMod(SDLK_KP_ENTER, KMOD_LALT), true},
        {withMod(SDLK_RETURN, KMOD_NONE), false},
        {withMod(SDLK_RETURN, KMOD_LCTRL), false},
        {withMod(SDLK_F11, KMOD_NONE, SDL_KEYUP), false},
        {withMod(SDLK_F11, KMOD_NONE, SDL_KEYDOWN, 1), false},  // held down: once only
        {withMod(SDLK_ESCAPE, KMOD_NONE), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(SDLInput::isFullscreenToggle(cases[i].e), cases[i].toggles) << i;
}
