// Runs the scenes (the loading scene, the main menu, the game scene) and swaps them
// without a transition; the director holds the running scene, this keeps no hold of its
// own. The steps of a wedding reach their host through it.
#pragma once

#include <string>
#include <utility>

#include "framework/Singleton.h"
#include "framework/StepId.h"
#include "lace/lace.h"

class Dialog;
class DialogClick;
class StepHost;

class GameControl : public Singleton<GameControl> {
public:
    void changeScene(lace::Scene* scene);
    // The scene running now.
    lace::Scene* getCurrentScene() const;
    // The game scene's host layer, or null outside a game.
    StepHost* getStepHost() const;

    // The next step of the wedding, by name (StepHost::goTo); nothing outside a game.
    void goTo(StepId id, When when = When::Now);
    // The current step's work counts: the game step and progress of its row are stored.
    void markDone();
    // A dialog over the current step, on the host (so a step's picture of itself leaves it
    // out): yes and no for a question, ok alone for a notice; a tag of -1 sets none. Null
    // outside a game.
    [[nodiscard]] Dialog* showDialog(const std::string& text, int tag, DialogClick* listener, bool question);

    void showMainMenu();
    // A new wedding: the game scene with its host, whose first step is the map.
    void startWedding();
    // The wedding is given up: the game state cleared, back to a new main menu.
    void leaveWedding();

    // True the first time it is asked in a run (the first main menu), false ever after.
    bool takeFirstMenu() { return std::exchange(_firstMenu, false); }

protected:
    friend class Singleton<GameControl>;
    GameControl() = default;

    bool _firstMenu = true;
};
