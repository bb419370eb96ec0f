// The game's own media in the laid-out run folder: every image, sound, font
// and template the game loads is there, decodes with our loaders, and has the
// frame grid and size the drawing code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/packs.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

const std::string kCommon = "Files/Common/";
const std::string kGame = "Files/003/";

class MediaFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(OpenTestScreen());
  }
};

std::string Num3(int n) {
  std::string s = std::to_string(n);
  return std::string(3 - s.size(), '0') + s;
}

// ---- Images ---------------------------------------------------------------

struct Sheet {
  std::string path;
  int cellW, cellH, frames;
};

const Sheet kSheets[] = {
    {kCommon + "icons.png", 16, 16, 64},
    {kGame + "badges.png", 64, 64, 16},
    {kGame + "buttons.png", 256, 256, 16},
    {kGame + "gfx_01.png", 32, 32, 256},
};

TEST_F(MediaFiles, SheetsCutIntoTheirFrameGrids) {
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.path);
    int img = PlatLoadAnimImage(s.path, s.cellW, s.cellH, 0, s.frames, 3);
    ASSERT_NE(img, 0);
    EXPECT_EQ(PlatImageFrames(img), s.frames);
    EXPECT_EQ(PlatImageWidth(img), s.cellW);
    EXPECT_EQ(PlatImageHeight(img), s.cellH);
    PlatFreeImage(img);
    // The sheet holds exactly the cells asked for, with no partial cell left over.
    int pm = PlatLoadPixmap(s.path);
    ASSERT_NE(pm, 0);
    int w = PlatPixmapWidth(pm), h = PlatPixmapHeight(pm);
    EXPECT_EQ(w % s.cellW, 0);
    EXPECT_EQ(h % s.cellH, 0);
    EXPECT_EQ((w / s.cellW) * (h / s.cellH), s.frames);
    PlatFreePixmap(pm);
  }
}

// Whether any pixel of the frame (or of the whole image) is visible.
bool AnyOpaque(int pm, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if ((PlatReadPixel(pm, x, y) >> 24) != 0) return true;
  return false;
}

TEST_F(MediaFiles, EveryFrameTheGameDrawsHasAPicture) {
  struct Drawn {
    std::string path;
    int cellW, cellH;
    std::vector<int> frames;
  };
  std::vector<int> gfx = {0, 1, 2, 3, 6, 8, 11, 16, 17, 19, 20, 22, 23, 41, 43, 80, 81, 82, 83, 84, 85, 86};
  for (int j = 0; j < 8; ++j) gfx.push_back(32 + j), gfx.push_back(48 + j);  // the tile wall
  const Drawn drawn[] = {
      {kGame + "gfx_01.png", 32, 32, gfx},
      {kCommon + "icons.png", 16, 16, {0, 3, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 63}},
      {kGame + "badges.png", 64, 64, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {kGame + "buttons.png", 256, 256, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
  };
  for (const Drawn& d : drawn) {
    int pm = PlatLoadPixmap(d.path);
    ASSERT_NE(pm, 0) << d.path;
    int cols = PlatPixmapWidth(pm) / d.cellW;
    for (int f : d.frames)
      EXPECT_TRUE(AnyOpaque(pm, (f % cols) * d.cellW, (f / cols) * d.cellH, d.cellW, d.cellH)) << d.path << " frame " << f;
    PlatFreePixmap(pm);
  }
}

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 255); }

int Luma(uint32_t argb) { return (3 * Channel(argb, 16) + 6 * Channel(argb, 8) + Channel(argb, 0)) / 10; }

TEST_F(MediaFiles, TheSheepFacesLeftTheWayItWalks) {
  // The dark head stands at the left end of the pale wool: the dark pixels
  // above the legs lie mostly in the left half of each walk pose.
  int pm = PlatLoadPixmap(kGame + "gfx_01.png");
  ASSERT_NE(pm, 0);
  for (int f = 0; f < 4; ++f) {
    long sum = 0, count = 0;
    for (int y = 6; y < 22; ++y)
      for (int x = 0; x < 32; ++x) {
        uint32_t p = PlatReadPixel(pm, f * 32 + x, y);
        if ((p >> 24) > 200 && Luma(p) < 110) sum += x, ++count;
      }
    ASSERT_GT(count, 0) << "frame " << f;
    EXPECT_LT(double(sum) / count, 14.0) << "frame " << f;
  }
  PlatFreePixmap(pm);
}

struct Single {
  std::string path;
  int w, h;  // 0: any size
};

std::vector<Single> SingleImages() {
  std::vector<Single> v = {{kCommon + "logo.png", 0, 0}, {kCommon + "Kelloway.png", 0, 0},
                           {kGame + "logo.png", 0, 0}, {kGame + "warn-hd.png", 0, 0}};
  // Backdrops: 512 wide so tiles 1024 units apart at double size meet; the
  // upper band 256 high so the lower band, placed 512 units down, joins it.
  for (int n = 1; n <= 10; ++n) {
    std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    v.push_back({kGame + "top_" + nn + "-hd.png", 512, 256});
    v.push_back({kGame + "bot_" + nn + "-hd.png", 512, 256});
  }
  return v;
}

TEST_F(MediaFiles, SingleImagesLoadAtTheirSizes) {
  for (const Single& s : SingleImages()) {
    SCOPED_TRACE(s.path);
    int img = PlatLoadImage(s.path, 3);
    ASSERT_NE(img, 0);
    EXPECT_EQ(PlatImageFrames(img), 1);
    if (s.w) {
      EXPECT_EQ(PlatImageWidth(img), s.w);
      EXPECT_EQ(PlatImageHeight(img), s.h);
    }
    PlatFreeImage(img);
  }
  // The game's logo is drawn at scale 1 left of the side panel: it must fit there.
  int logo = PlatLoadImage(kGame + "logo.png", 3);
  EXPECT_LE(PlatImageWidth(logo), 1280 - 415);
  PlatFreeImage(logo);
}

// Whether the count columns from first on (wrapping round the picture's width w)
// are all darker, or all lighter, than both columns beside them in row y by more
// than a just-visible step: a line running down the picture there.
bool LineAt(int pm, int w, int y, int first, int count) {
  int lo = 255, hi = 0;
  for (int i = 0; i < count; ++i) {
    int l = Luma(PlatReadPixel(pm, (first + i) % w, y));
    lo = std::min(lo, l), hi = std::max(hi, l);
  }
  int before = Luma(PlatReadPixel(pm, (first + w - 1) % w, y));
  int after = Luma(PlatReadPixel(pm, (first + count) % w, y));
  return hi < std::min(before, after) - 3 || lo > std::max(before, after) + 3;
}

TEST_F(MediaFiles, BackdropsWrapAroundSeamlesslyAndAreOpaque) {
  for (const Single& s : SingleImages()) {
    if (!s.w) continue;
    SCOPED_TRACE(s.path);
    int pm = PlatLoadPixmap(s.path);
    ASSERT_NE(pm, 0);
    // Where a tile meets the next, the left and the right edge column must join:
    // only the few rows where a feature crosses the seam may differ much.
    // Nor may the edge columns, one or both, stand out from their neighbours
    // inwards: a line drawn down the picture's sides shows as a stripe at every
    // tile boundary even where the two edge columns match each other. Only the
    // outline of a feature crossing the seam may make such a line, in a few rows.
    int mismatched = 0, rim = 0;
    bool opaque = true;
    for (int y = 0; y < s.h; ++y) {
      uint32_t left = PlatReadPixel(pm, 0, y), right = PlatReadPixel(pm, s.w - 1, y);
      int diff = 0;
      for (int sh : {0, 8, 16}) diff += std::abs(Channel(left, sh) - Channel(right, sh));
      if (diff > 48) ++mismatched;
      if (LineAt(pm, s.w, y, s.w - 1, 2) || LineAt(pm, s.w, y, 0, 1) || LineAt(pm, s.w, y, s.w - 1, 1)) ++rim;
      for (int x = 0; x < s.w; ++x) opaque = opaque && (PlatReadPixel(pm, x, y) >> 24) == 255;
    }
    EXPECT_LE(mismatched, 12);
    EXPECT_LE(rim, 8) << "rows with a line down the picture's edge";
    EXPECT_TRUE(opaque);
    PlatFreePixmap(pm);
  }
}

TEST_F(MediaFiles, NoOpaquePixelIsTheMaskColour) {
  std::vector<std::string> all;
  for (const Sheet& s : kSheets) all.push_back(s.path);
  for (const Single& s : SingleImages()) all.push_back(s.path);
  for (const std::string& path : all) {
    int pm = PlatLoadPixmap(path);
    ASSERT_NE(pm, 0) << path;
    int black = 0;
    for (int y = 0; y < PlatPixmapHeight(pm); ++y)
      for (int x = 0; x < PlatPixmapWidth(pm); ++x) {
        uint32_t p = PlatReadPixel(pm, x, y);
        if ((p >> 24) == 255 && (p & 0xFFFFFF) == 0) ++black;
      }
    EXPECT_EQ(black, 0) << path;
    PlatFreePixmap(pm);
  }
}

// ---- Fonts ----------------------------------------------------------------

TEST_F(MediaFiles, TheFourFontFilesLoadWithLatin1Glyphs) {
  for (const char* name : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT QTM.ttf"}) {
    SCOPED_TRACE(name);
    int font = PlatLoadFont(kCommon + name, 24);
    ASSERT_NE(font, 0);
    PlatSetFont(font);
    EXPECT_GT(PlatFontHeight(), 0);
    // Letters, digits and the pound sign (code 163) all have glyphs.
    for (const std::string t : {"A", "z", "0", "9", "\xA3"}) EXPECT_GT(PlatTextWidth(t), 0) << t;
    PlatSetFont(0);
    PlatFreeFont(font);
  }
}

// ---- Sounds ---------------------------------------------------------------

TEST_F(MediaFiles, NumberedSoundEffectsDecodeAndStayShort) {
  for (int n : {3, 7, 8, 11, 12, 13, 14, 15, 16, 49, 50, 98, 99}) {
    std::string path = kGame + Num3(n) + ".wav";
    SCOPED_TRACE(path);
    int s = PlatLoadSound(path);
    ASSERT_NE(s, 0);
    EXPECT_GT(PlatSoundFrames(s), 0);
    EXPECT_LT(PlatSoundFrames(s), PlatSoundRate(s) * 3);
    PlatFreeSound(s);
  }
}

TEST_F(MediaFiles, StartUpJingleIsAShortOggVorbis) {
  std::string bytes = ReadAll(kCommon + "open.ogg");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), "OggS");
  int s = PlatLoadSound(kCommon + "open.ogg");
  ASSERT_NE(s, 0);
  double seconds = PlatSoundFrames(s) / double(PlatSoundRate(s));
  EXPECT_GT(seconds, 1.0);
  EXPECT_LT(seconds, 4.0);
  PlatFreeSound(s);
}

std::vector<std::string> MusicSamples(const std::string& prefix) {
  std::vector<std::string> v;
  for (int n = 1; n <= 8; ++n) v.push_back(kGame + "music/" + prefix + std::to_string(n) + ".wav");
  return v;
}

TEST_F(MediaFiles, MusicSamplesOfEveryKitAndInstrumentDecode) {
  for (const char* prefix : {"d1-", "d2-", "bass", "lead", "accompany"})
    for (const std::string& path : MusicSamples(prefix)) {
      int s = PlatLoadSound(path);
      EXPECT_NE(s, 0) << path;
      EXPECT_GT(PlatSoundFrames(s), 0) << path;
      PlatFreeSound(s);
    }
}

// The mono 16-bit samples of a WAV file (our samples are plain PCM).
std::vector<int16_t> WavSamples(const std::string& path, int& rate) {
  std::string b = ReadAll(path);
  std::vector<int16_t> out;
  rate = 0;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return out;
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
  };
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    uint32_t len = u32(at + 4);
    if (id == "fmt ") rate = int(u32(at + 12));
    if (id == "data")
      for (size_t i = at + 8; i + 1 < b.size() && i + 1 < at + 8 + len; i += 2)
        out.push_back(int16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8));
    at += 8 + len + (len & 1);
  }
  return out;
}

// Fundamental frequency by autocorrelation: past the first dip below zero,
// the lag of the strongest match.
double Pitch(const std::vector<int16_t>& x, int rate) {
  const size_t start = size_t(rate * 0.03), len = 2048;
  int lo = rate / 1100, hi = rate / 50;
  bool dipped = false;
  double best = -2;
  int bestLag = 0;
  for (int lag = lo; lag <= hi; ++lag) {
    double num = 0, ea = 0, eb = 0;
    for (size_t i = start; i + lag < start + len && i + lag < x.size(); ++i) {
      num += double(x[i]) * x[i + lag];
      ea += double(x[i]) * x[i];
      eb += double(x[i + lag]) * x[i + lag];
    }
    double c = (ea > 0 && eb > 0) ? num / std::sqrt(ea * eb) : 0;
    if (c < 0) dipped = true;
    if (dipped && c > best) best = c, bestLag = lag;
  }
  return bestLag ? double(rate) / bestLag : 0;
}

TEST_F(MediaFiles, MelodicSamplesPlayTheNoteQAtRateOne) {
  // "q" is C here: every bass, lead and accompaniment sample sounds a C, in
  // whatever octave suits the instrument.
  const double c4 = 261.626;
  for (const char* prefix : {"bass", "lead", "accompany"})
    for (const std::string& path : MusicSamples(prefix)) {
      SCOPED_TRACE(path);
      int rate = 0;
      std::vector<int16_t> x = WavSamples(path, rate);
      ASSERT_GT(rate, 0);
      double f = Pitch(x, rate);
      ASSERT_GT(f, 0);
      double semis = 12 * std::log2(f / c4);
      double off = semis - 12 * std::round(semis / 12);
      EXPECT_LT(std::fabs(off), 0.3) << f << " Hz";
    }
}

// ---- Template level pack ----------------------------------------------------

TEST_F(MediaFiles, TemplatePackHoldsOneEmptyLevelLineForEachOfTheHundredLevels) {
  std::string pack = ReadAll(kGame + "blank.txt");
  ASSERT_FALSE(pack.empty());
  for (int L = 1; L <= 100; ++L) {
    std::string lev = ScanLevel(pack, L);
    ASSERT_EQ(lev.size(), 101u) << "level " << L;
    for (char c : lev) ASSERT_LE(uint8_t(c), 36) << "level " << L << " is not empty";
  }
  // Exactly one level line per level, so the editor's store replaces one line.
  std::vector<int> count(101, 0);
  int32_t group = 0;
  size_t at = 0;
  while (at < pack.size()) {
    size_t end = pack.find('\n', at);
    if (end == std::string::npos) end = pack.size();
    std::string line = pack.substr(at, end - at);
    at = end + 1;
    ASSERT_TRUE(line.empty() || line.back() == '\r') << "lines end in CR LF";
    PackGroupLine(line, group);
    for (int32_t K = 1; K <= 5; ++K)
      if (group >= 1 && group <= 20 && PackLevelLine(line, K)) ++count[(group - 1) * 5 + K];
  }
  for (int L = 1; L <= 100; ++L) EXPECT_EQ(count[L], 1) << "level " << L;
}

}  // namespace
