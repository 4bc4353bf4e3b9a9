// The fraction pictures: a guided picture show of wholes cut into halves, quarters and eighths, a
// circle and a square coming apart into halves and quarters, four shaded pies, and then "Cut the Pie".
// Nothing is asked, scored or stored; every "Press space-bar" prompt goes on with any key.
#pragma once

// A circle and a bar cut in turn into halves, quarters and eighths, each cut drawn as a dashed line
// that grows to a ticking sound, each piece captioned in words ("one half") and labelled as a
// fraction on both sides. The caller has cleared the screen and drawn the heading banner; the screen
// is laid out in thirtieths across and twenty-fourths down. Ends at "Press space-bar" and leaves the
// standard grid (unitX = maxX / 10, unitY = maxY / 12), justification centred both ways, thin solid
// lines, the text scale 3, the fill style empty and the colour foregroundColour.
void showWholeToEighths();

// A circle and a square are halved, their top halves lifted and labelled 1/2, then quartered and the
// quarters moved apart and labelled 1/4. The caller has cleared the screen and drawn the heading
// banner. Ends at "Press space-bar" and leaves the same state as showWholeToEighths.
void showHalvesAndQuarters();

// A pie of slices with the first shaded ones shaded, its title ("One Third") and its fraction, on a
// cleared screen with the heading banner; ends at "Press space-bar". Leaves the same state as
// showWholeToEighths.
void showPieFraction(int shaded, int slices, const char* title, const char* numerator,
                     const char* denominator);

// The pie-fraction screens in the order shown.
struct PieFractionScreen {
    int shaded = 0;
    int slices = 0;
    const char* title = "";
    const char* numerator = "";
    const char* denominator = "";
};
extern const PieFractionScreen PieFractionScreens[4];

// The whole show: the two cutting screens, the four pies and "Cut the Pie", which ends it on Esc with
// the standard grid and its last picture on the screen.
void runFractionsSequence();
