#pragma once

#include <cstdint>
#include <string>

#include "gui/buttonex.h"

/** A check box that clicks like a plain button: its listeners run, its state never toggles. */
class cBuyStarsButton : public guiCheckBox {
public:
    using guiCheckBox::guiCheckBox;
    ~cBuyStarsButton() override;

    bool onMouseButton(bool down) override;
};
