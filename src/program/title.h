// The title screen: logo, random shapes, the title panel and the title tune.
#pragma once

// The whole title screen with its tune; returns when it is done (it waits for no key). Leaves the
// screen for the sign-in to clear and the colour foregroundColour.
void showTitleScreen();
// The logo block in the colour given. Leaves the colour foregroundColour.
void drawLogo(int colour);
