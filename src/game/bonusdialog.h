#pragma once

#include <cstdint>

#include "ui/dialog.h"

/**
 * A confirmation that offers a bonus action: the dialog of
 * "game/confirmation_bonus.xml" with a third button, "btnbonusaction"
 * (id 102), that runs the left button's callback. Any button hides it. It is
 * shown and hidden without counting among the open dialogs. Nothing in the
 * mission opens one yet: the caller sets the callbacks and shows it.
 */
class cBonusDialog : public cDialog {
public:
    static constexpr const char* kFileName = "game/confirmation_bonus.xml";
    static constexpr std::int32_t kBonusActionId = 102;

    /** The layout and the bonus button; an empty dialog when the file cannot be read. */
    cBonusDialog();
    /** Was never counted as open, so its going takes nothing off the count. */
    ~cBonusDialog() override;

    /** The base update, the first callback for the bonus button too, then hidden. */
    bool update(float dt) override;
    /** Only the shown flag. */
    void show(bool on) override;
};
