// The title screen: logo, random shapes, the title panel and the title tune.
#pragma once

void showTitleScreen();
void drawLogo(int colour);
