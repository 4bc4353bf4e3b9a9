// Golden images of the drawing kernel: the screen as rendered for display, compared pixel for pixel
// with tests/golden/NAME.png.
//
// To regenerate them after a deliberate change to the kernel's drawing, run the tests with
//   TALLYWHIRL_REGENERATE_GOLDEN=1 build/NAME/tallywhirl_tests --gtest_filter='*Golden*'
// then look at every rewritten PNG before committing it.
#pragma once

namespace testing_support {

// Renders the machine's screen and expects it to equal the golden image NAME; with
// TALLYWHIRL_REGENERATE_GOLDEN=1 writes the image instead. On a mismatch the actual image is written
// next to the test binary's temporary files and its path is reported.
void expectMatchesGolden(const char* name);

}  // namespace testing_support
