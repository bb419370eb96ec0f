#include "settings/inifile.h"

#include "framework/debuglog.h"
#include "framework/helpers.h"
#include "framework/keptfiles.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/wrap.h"
#include "platform/files.h"

namespace {

// Keys whose value is a plain number stored as its absolute value.
struct NumberKey {
  const char* key;
  int option;
};
const NumberKey kNumberKeys[] = {
    {"WIDTH", 5}, {"HEIGHT", 6}, {"MASTER", 11}, {"SOUND", 12}, {"MUSIC", 13},
};

// The engine names in Options[3] order; the reader knows only the last two.
const char* const kEngines[] = {"OpenGL", "DX9", "DX7"};

const char* const kSlowSystemLine =
    "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..";

// Absolute value in 32-bit two's complement: the most negative number stays.
int32_t Abs32(int32_t v) { return v < 0 ? WrapNeg(v) : v; }

bool IsWriterDecoration(const std::string& line) {
  std::string t = Trim(line);
  return t.empty() || t[0] == '[' || t[0] == ';';
}

}  // namespace

const std::string SetupFile = "Setup.ini";

int32_t IniNumber(const std::string& text) {
  // The low 32 bits of the 64-bit reading are the 32-bit wrapping reading.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TextToLong(text))));
}

void IniApplyLine(const std::string& line, int32_t& fp) {
  const std::string key = IniLeft(line);
  const std::string value = IniRight(line);
  const std::string upperValue = Upper(value);

  if (key == "AUDIODRIVER") {
    fp = 1;
    for (size_t i = 0; i < AuxDrivers.size(); i++)
      if (AuxDrivers[i] == value) Options[14] = static_cast<int32_t>(i);
    return;
  }
  if (key == "FULLSCREEN") {
    if (upperValue == "TRUE" || upperValue == "ON") {
      Options[1] = 1;
      Debug("\tSetting to Fullscreen");
    }
    return;
  }
  if (key == "GFX ENGINE" || key == "GFXENGINE") {
    if (upperValue == "DX9") {
      Options[3] = 1;
      Debug("\tDirectX 9 Mode");
    }
    if (upperValue == "DX7") {
      Options[3] = 2;
      Debug("\tDirectX 7 Mode");
    }
    return;
  }
  for (const NumberKey& k : kNumberKeys) {
    if (key == k.key) {
      Options[k.option] = Abs32(IniNumber(value));
      return;
    }
  }
  if (key == "ESS") {
    Options[7] = 1;
    Debug("\tAssuming Emergency Slow System values.");
    return;
  }
  if (key == "KEY") {
    int32_t slot = Abs32(IniNumber(SplitText(value, ",", 1, 0)));
    int32_t code = Abs32(IniNumber(SplitText(value, ",", 2, 0)));
    if (slot >= 0 && slot <= 99)
      KeyV[slot] = code;
    else
      Debug("\tSkipped binding for slot " + std::to_string(slot));
    return;
  }
  // Group heads, the driver list's comment lines and empty lines are the
  // writer's own and pass in silence; anything else is noted.
  if (!IsWriterDecoration(line)) Debug("\tSkipped setting line: " + LogQuote(Trim(line)));
}

void ReadIni(int file, int32_t& fp) {
  if (!file) {
    const std::string why = PlatLastFileError();
    Debug("\tSetup File could not be read, defaults kept: " + why);
    KeepFile(SetupFile, why);
    return;
  }
  // The end test follows each line, so an empty file still gives one line.
  do {
    IniApplyLine(PlatReadLine(file), fp);
  } while (!PlatEof(file));
  PlatClose(file);
}

int SaveIni() {
  if (SaveSkipped(SetupFile)) return 0;
  std::string out;
  PlatAppendLine(out, "[Graphics]");
  if (Options[1] == 0 || Options[1] == 1)
    PlatAppendLine(out, Options[1] ? "Fullscreen = True" : "Fullscreen = False");
  if (Options[3] >= 0 && Options[3] <= 2) PlatAppendLine(out, std::string("GFX Engine = ") + kEngines[Options[3]]);
  PlatAppendLine(out, "Width=" + std::to_string(Options[5]));
  PlatAppendLine(out, "Height=" + std::to_string(Options[6]));
  if (Options[7] == 1) PlatAppendLine(out, kSlowSystemLine);
  PlatAppendLine(out, "");

  PlatAppendLine(out, "[Audio]");
  PlatAppendLine(out, "Master = " + std::to_string(Options[11]));
  PlatAppendLine(out, "Sound = " + std::to_string(Options[12]));
  PlatAppendLine(out, "Music = " + std::to_string(Options[13]));
  // An index outside the list (only a damaged state could give one) names no
  // driver rather than reading past the list.
  std::string chosen;
  if (Options[14] >= 0 && static_cast<size_t>(Options[14]) < AuxDrivers.size()) chosen = AuxDrivers[Options[14]];
  PlatAppendLine(out, "AudioDriver = " + chosen);
  for (const std::string& name : AuxDrivers) PlatAppendLine(out, "; AudioDriver = " + name);
  PlatAppendLine(out, "");

  PlatAppendLine(out, "[Controls]");
  for (int slot = 0; slot <= 99; slot++)
    if (KeyV[slot] > 0) PlatAppendLine(out, "Key=" + std::to_string(slot) + "," + std::to_string(KeyV[slot]));

  const bool there = PlatChangeDir("../");
  const bool ok = there && PlatAtomicWrite(SetupFile, out);
  SaveReported(SetupFile, ok, "\tCould not save Setup File: " + PlatLastFileError());
  PlatChangeDir(GameFolder());
  return 0;
}
