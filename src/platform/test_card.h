// The kernel's test card: one screen that exercises every family of drawing primitives and both
// fonts, with a short tune, for checking an adapter or a host by eye (tallywhirl --test-card).
#pragma once

namespace pc {

// Draws the card on the current graphics screen.
void drawTestCard();
// Switches to graphics, draws the card, plays the tune and waits for Esc; returns the exit status
// (0, or 1 when graphics cannot be started).
int runTestCard();

}  // namespace pc
