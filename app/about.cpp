#include "app/about.h"

std::string Credit[100];
int32_t credits = 1;

namespace {

const char* const kSeparator = "-=-=--=-=-=-=-=-=-=-=-";

// Slots 1 to 31 in order. The fonts named here are the faces shipped in
// Files/Common/ under the file names the media loader opens (FONTS.txt
// there): the main family's two files (narrow and wide windows), the second
// family (by its publisher) and the display face, in that order.
const char* const kAboutLines[] = {
    "A Game by Tolvern",
    "www.tolvern.example",
    "",
    kSeparator,
    "Instructions",
    "",
    "Look at the sheep.",
    "Look at him stroll.",
    "He moves to the left.",
    "That how it goes.",
    kSeparator,
    "",
    "Credits",
    "",
    "Game",
    "Made with C++",
    "using Tolvern's Framework",
    "",
    "Graphics",
    "Font : Bebas Neue by Ryoichi Tsunekawa",
    "Font : Roboto Condensed by C. Robertson",
    "Font : Bebas Neue Bold by Dharma Type",
    "Font : Lobster Two by Pablo Impallari",
    "All other graphics by Tolvern",
    "",
    "Music/SFX by Tolvern",
    "",
    "Additional Sound Effects",
    "created using",
    "the game's own synthesiser,",
    "written for this game",
};

}  // namespace

void AddCredit(const std::string& line) {
  if (credits < 0 || credits >= 100) return;  // the table never grows
  Credit[credits] = line;
  credits++;
}

void WriteAboutText() {
  for (const char* line : kAboutLines) AddCredit(line);
}
