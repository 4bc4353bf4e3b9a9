// The parent's and teacher's options: one menu screen that runs one chosen action and returns, and
// the sound and colour switches, which last until the program ends (neither is stored).
#pragma once

// The options menu (Alt-F9 or p at the main menu). Colour adapters (detectedColourMode 1) get six
// entries, the colour switch at 5 and the instructions at 6; CGA, EGA monochrome and Hercules get
// five, the instructions at 5. Runs the action of one key (a key outside the menu runs nothing) and
// returns; the caller redraws its screen. The instructions run on the text screen, after which the
// graphics mode that was in force is set again (screen cleared, drawing state reset). Leaves whatever
// the action left; the caller sets its own units, justification and text style.
void runOptionsMenu();

// "Sound is:" ON or OFF in a frame; every key but Esc switches soundOn between 1 and 0. Leaves
// justification centred both ways, Triplex at scale 5 (3 when left at once) and the colour
// foregroundColour.
void runSoundSwitch();

// "Video is set to:" Color or MONO in a frame; every key but Esc switches colourMode between 1 and 0,
// and the switch to monochrome sets foregroundColour back to the adapter's start-up value. Leaves
// the same drawing state as runSoundSwitch.
void runColourSwitch();
