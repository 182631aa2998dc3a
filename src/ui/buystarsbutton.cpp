/*
 * Check box whose clicks go straight to the plain button handler.
 */
#include "ui/buystarsbutton.h"

#include "safeguards.h"

cBuyStarsButton::~cBuyStarsButton() = default;

bool cBuyStarsButton::onMouseButton(bool down) { return guiButton::onMouseButton(down); }
