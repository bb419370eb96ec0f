/*
 * Loads the media every screen shares each time the display is set up. LoadCommon moves from the
 * game folder to Common/ to load the fonts, icon sheets, logos and jingle. It then returns to the
 * game folder for the badge sheet and the numbered sound effects. Font sizes come from factors
 * chosen by the window width. Every handle is stored through ReplaceImage, ReplaceFont or
 * ReplaceSound, so a reload frees what the slot held before. Only the first set-up of the run
 * shows the backdrop, plays the jingle and reads the score file.
 */
#include "framework/media.h"

#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/gradient.h"
#include "framework/helpers.h"
#include "framework/hooks.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/wrap.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/video.h"

int32_t CommonIconsF = 0;
int32_t CommonIcons = 0;
int32_t logo = 0;
int32_t KelLogo = 0;
int32_t BadgeIcons = 0;
int32_t BadgeGet = 0;
std::string MainFont = "SVBasicManual";
std::string SubFont = "Blue Highway";
float faf = 1.0f, fbf = 1.0f;

namespace {
constexpr int kMaskedFiltered = PLAT_IMG_MASKED | PLAT_IMG_FILTERED;
const std::string kThirdFont = "Acknowledge TT QTM.ttf";

// Which size factor a font is scaled by: A uses faf, B uses fbf, and none keeps the base size.
enum Factor { kFactorNone, kFactorA, kFactorB };
struct FixedFont {
  int family;  // 1 main, 2 second, 3 third
  int base;    // size in pixels at factor 1
  Factor factor;
};
// Font[1] to Font[13].
constexpr FixedFont kFixedFonts[13] = {
    {1, 24, kFactorA}, {1, 16, kFactorB},  {1, 16, kFactorB},  {1, 20, kFactorA},
    {2, 96, kFactorA}, {2, 72, kFactorA},  {2, 32, kFactorA},  {1, 32, kFactorA},
    {1, 14, kFactorA}, {3, 112, kFactorNone}, {3, 96, kFactorNone}, {3, 32, kFactorNone},
    {3, 20, kFactorNone}};
// Base sizes of the nine sized fonts of every family in Fontb.
constexpr int kSizedBase[9] = {8, 12, 18, 24, 32, 40, 52, 64, 96};

// Any family other than 1 or 2 gets the third font's file, whose name is fixed and is not built
// from a stem.
std::string FamilyFile(int family) {
  if (family == 1) return MainFont + ".ttf";
  if (family == 2) return SubFont + ".ttf";
  return kThirdFont;
}

// The scaled size is truncated, not rounded: base 16 with factor B at a width of 700 gives 16 x
// 1.4 = 22.4, so 22 pixels.
int Scaled(int base, Factor factor) {
  const float f = factor == kFactorA ? faf : factor == kFactorB ? fbf : 1.0f;
  return static_cast<int>(static_cast<float>(base) * f);
}

// Narrower windows get larger factors: a width of 1024 gives 1 and 1; 800 gives 1.2 and 1.4; 500
// gives 1.5 and 2.
void SetFactors(int32_t width) {
  if (width >= 900) {
    faf = 1.0f;
    fbf = 1.0f;
  } else if (width >= 600) {
    faf = 1.2f;
    fbf = 1.4f;
  } else {
    faf = 1.5f;
    fbf = 2.0f;
  }
}

void LoadFonts() {
  for (int i = 0; i < 13; i++) {
    const FixedFont& f = kFixedFonts[i];
    ReplaceFont(Font[i + 1], PlatLoadFont(FamilyFile(f.family), Scaled(f.base, f.factor)));
  }
  // Fontb is indexed (family - 1) * 10 + size, so only slots 0-8, 10-18 and 20-28 are filled;
  // family 2 at size index 3 goes to Fontb[13] at 24 x faf.
  for (int family = 1; family <= 3; family++) {
    for (int size = 0; size <= 8; size++) {
      ReplaceFont(Fontb[(family - 1) * 10 + size],
                  PlatLoadFont(FamilyFile(family), Scaled(kSizedBase[size], kFactorA)));
    }
  }
}

// The start-up backdrop with the jingle, presented once at the first set-up.
void ShowStartupBackdrop() {
  CLS3d(1);
  AddGradient();
  SetSize(1);
  // The jingle uses Channel entry 256, outside the effect rotation, and is only resumed when
  // cueing gave a channel.
  Channel[256] = PlatCueSound(BadgeGet);
  if (Channel[256] != 0) {
    // Sound-effect percent times master percent, divided twice by 100: 50 and 50 give 2500, so a
    // volume of 0.25.
    const int32_t percent2 = WrapMul(Options[12], Options[11]);
    PlatSetChannelVolume(Channel[256], static_cast<float>(percent2) / 100.0f / 100.0f);
    PlatResumeChannel(Channel[256]);
  }
  PlatFlip(-1);
}

void LoadSoundEffects() {
  for (int n = 1; n <= 200; n++) {
    // The number is padded to three digits: 7 gives "0007", then "007.wav".
    const std::string name = Right("000" + std::to_string(n), 3) + ".wav";
    if (PlatFileType(name) == 0) continue;  // an earlier set-up's sound stays
    Debug("\tSFX(" + std::to_string(n) + ")");
    ReplaceSound(sfx[n], PlatLoadSound(name));
  }
}
}  // namespace

// The old handle is freed only when it is set and differs from the new one, so storing the same
// handle again never frees the handle now in use.
void ReplaceImage(int32_t& slot, int32_t image) {
  const int32_t old = slot;
  slot = image;
  if (old != 0 && old != image) PlatFreeImage(old);
}

void ReplaceFont(int32_t& slot, int32_t font) {
  const int32_t old = slot;
  slot = font;
  if (old != 0 && old != font) PlatFreeFont(old);
}

void ReplaceSound(int32_t& slot, int32_t sound) {
  const int32_t old = slot;
  slot = sound;
  if (old != 0 && old != sound) PlatFreeSound(old);
}

int32_t LoadCommon() {
  PlatAutoMidHandle(true);
  Debug("");
  Debug("Loading : Common Objects");
  Debug("");
  Debug("Switching to Default Folder");
  Debug("");
  // Paths are relative: going up from the game folder, then into Common/, assumes both sit side by
  // side.
  PlatChangeDir("../");
  PlatChangeDir("Common/");

  Debug("\tDefault Fonts");
  SetFactors(MyScrw);
  MainFont = "SVBasicManual";
  // MainFont is reset at every set-up, so it follows the current width.
  if (MyScrw > 800) MainFont = "November";
  LoadFonts();

  Debug("\tDefault Icons");
  ReplaceImage(CommonIconsF, PlatLoadAnimImage("icons.png", 16, 16, 0, 64, kMaskedFiltered));
  ReplaceImage(CommonIcons, PlatLoadAnimImage("icons.png", 16, 16, 0, 64, PLAT_IMG_MASKED));

  Debug("\tLogos");
  // A first game name containing "Tarrowbox" gets logo50.png instead of logo.png.
  const bool otherTitle = GameName1.find("Tarrowbox") != std::string::npos;
  ReplaceImage(logo, PlatLoadImage(otherTitle ? "logo50.png" : "logo.png", kMaskedFiltered));
  ReplaceImage(KelLogo, PlatLoadImage("Kelloway.png", kMaskedFiltered));

  Debug("\tBadgeGet");
  ReplaceSound(BadgeGet, PlatLoadSound("open.ogg"));

  // This is read before FirstRun is set to 1, so the score load at the end still knows this was
  // the first set-up.
  const bool firstSetUp = FirstRun == 0;
  if (firstSetUp) {
    ShowStartupBackdrop();
    FirstRun = 1;
  }

  Debug("");
  Debug("Switching to Game Folder");
  PlatChangeDir("../");
  // Back in the game folder, where the badges and sound effects are found and where callers expect
  // to be left.
  PlatChangeDir(GameFolder());

  ReplaceImage(BadgeIcons, PlatLoadAnimImage("badges.png", 64, 64, 0, 16, kMaskedFiltered));

  Debug("");
  Debug("Loading Sound effects");
  LoadSoundEffects();
  Debug("Sounds loaded");
  Debug("");

  // The score list is read once per run; later set-ups keep what is in
  // memory, so no game finished since start-up is lost.
  if (firstSetUp) RunHook(Hooks.LoadScores);
  return 0;
}
