// What a screen hears when one of its dialogs closes: the dialog, the tag the
// screen gave it, and the button (0 yes, 1 no or the back key).
#pragma once

class MyDialog;

class DialogClick {
public:
    virtual void DialogBtnClick(MyDialog* /*dialog*/, int /*dialogTag*/, int /*button*/) {}
};
