// The modal question box: a veil that swallows every touch, a box picture that
// scales in, an optional message, and one or two picture buttons. The dialog
// removes itself and then tells its listener which button closed it (0 yes,
// 1 no or the back key). It is never reused.
//
// Lifecycle: created (busy) -> opening (busy) -> open -> closing (busy) ->
// removed, listener told. While busy, button presses are ignored; the back key
// closes it at any time before it has started closing. A finger that was down
// when the dialog came up does nothing more under it.
#pragma once

#include <string>

#include "framework/DialogClick.h"
#include "framework/EventLayer.h"
#include "widgets/Button.h"

class Dialog : public EventLayer, public ButtonTouchListener {
public:
    // The box "ui02_popup.png" with the message drawn on it; "" for no picture.
    [[nodiscard]] static Dialog* create(const std::string& message, const std::string& yesPicture,
                            const std::string& noPicture);
    // The box picture carries the question itself: no text.
    [[nodiscard]] static Dialog* createWithPixtrue(const std::string& boxPicture, const std::string& yesPicture,
                                       const std::string& noPicture);

    ~Dialog() override;
    [[nodiscard]] bool init() override;
    // The listener is not owned; if it goes first, the dialog closes and tells nobody.
    void setDialogClick(DialogClick* listener);
    Button* getBtnYes() const { return _yesButton; }
    Button* getBtnNo() const { return _noButton; }
    lace::Sprite* getBackground() const { return _background; }
    bool isBusy() const { return _busy; }

    void show();
    void dismiss(int button);
    void actionEnd(float dt);
    // Touches already down belong to what lies under the dialog: they are cancelled.
    void onEnter() override;

    virtual bool onBack();
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

protected:
    friend class DialogClick;
    Dialog() = default;
    void listenerGone();

    std::string _backgroundPath;
    std::string _yesPath;
    std::string _noPath;
    std::string _message;
    lace::Sprite* _background = nullptr;
    Button* _yesButton = nullptr;
    Button* _noButton = nullptr;
    DialogClick* _listener = nullptr;
    bool _busy = true;
    bool _closing = false;
    int _chosenButton = 0;
};
