// "Cut the Pie": the child presses 2 to 9 and sees the pie cut into that many slices with one shaded
// and labelled 1/n "of the pie.", as often as wished, until Esc. Every other key beeps and is ignored.
#pragma once

// Clears the screen, draws the uncut pie and blinks a question mark in it until a key is waiting,
// then cuts the pie for each key 2 to 9 (the label of the previous cut erased first) until Esc. Leaves
// the last picture on the screen, the standard grid (unitX = maxX / 10, unitY = maxY / 12),
// justification centred both ways and the colour foregroundColour; after a cut, thin solid lines, the
// text scale 4 and the fill style of the shading; on Esc before any cut, thick lines and the text
// scale 5.
void runCutThePie();
