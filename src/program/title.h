// The title screen: logo, random shapes, the title panel and the title tune.
#pragma once

// The whole title screen with its tune; returns when it is done (it waits for no key). Leaves the
// screen for the sign-in to clear and the colour foregroundColour.
void showTitleScreen();
// The logo block in the colour given. Leaves the colour foregroundColour.
void drawLogo(int colour);
// The finished logo as the title screen leaves it: black lettering, rule and tagline on a block in
// foregroundColour (the browser build draws its icons from it).
void drawFinishedLogo();
