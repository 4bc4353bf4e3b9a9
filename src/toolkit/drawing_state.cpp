/*
 * Defines the shared state; resetting assigns a fresh default-initialised object.
 */
#include "toolkit/drawing_state.h"

DrawingState drawing;

void resetDrawingState() {
    drawing = DrawingState{};
}
