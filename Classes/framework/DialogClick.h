// What a screen hears when one of its dialogs closes: the dialog, the tag the
// screen gave it, and the button (0 yes, 1 no or the back key).
//
// A listener that goes while its dialogs are up lets go of them: an open dialog
// closes by itself, and none reports to it afterwards. So a screen may pass itself as
// the listener of a dialog that outlives it (a dialog is a sibling of the step in the
// host, and the step can be swapped away under it).
#pragma once

#include <vector>

class Dialog;

class DialogClick {
public:
    DialogClick() = default;
    DialogClick(const DialogClick&) = delete;
    DialogClick& operator=(const DialogClick&) = delete;
    virtual ~DialogClick();

    virtual void DialogBtnClick(Dialog* /*dialog*/, int /*dialogTag*/, int /*button*/) {}

private:
    friend class Dialog;
    // The dialogs that report here; not owned.
    std::vector<Dialog*> _dialogs;
};
