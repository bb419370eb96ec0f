// Choosing the audio driver at start-up and starting it.
#include "app/audiodriver.h"

#include "framework/debuglog.h"
#include "framework/helpers.h"
#include "framework/tables.h"
#include "platform/audio.h"

void ChooseAudioDriver(int32_t fp) {
  if (fp != 0) return;  // the settings file named one
  bool chosen = false;
  const int count = static_cast<int>(AuxDrivers.size());
  for (int i = 0; i < count; i++) {
    const std::string name = Upper(AuxDrivers[i]);
    // The first OpenAL driver, unless something was chosen before it ...
    if (Left(name, 6) == "OPENAL" && !chosen) {
      Options[14] = i;
      chosen = true;
    }
    // ... and the last mixer (or DIRECT) driver over anything.
    if (Left(name, 4) == PlatMixerPrefix || Left(name, 6) == "DIRECT") {
      Options[14] = i;
      chosen = true;
    }
  }
}

void ActivateAudioDriver() {
  Debug("Setting Audio Driver");
  const int32_t index = Options[14];
  if (index >= 0 && index < static_cast<int32_t>(AuxDrivers.size())) {
    const std::string& name = AuxDrivers[index];
    if (PlatAudioDriverExists(name)) {
      // OpenAL's drivers start only once OpenAL itself could be enabled;
      // otherwise none is set and the first sound picks the default.
      if (Upper(Left(name, 6)) != "OPENAL" || PlatEnableOpenAL()) PlatSetAudioDriver(name);
    }
  }
  Debug("Set Audio Driver");
}
