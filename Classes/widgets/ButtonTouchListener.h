// The one receiver of a button's touches. The int is the reporting button's tag,
// read at the moment of each callback.
#pragma once

namespace lace {
class Touch;
}
class Button;

class ButtonTouchListener {
public:
    virtual bool touchDown(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) { return true; }
    virtual void touchMove(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {}
    virtual void touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {}
    virtual void touchCancel(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {}
};
