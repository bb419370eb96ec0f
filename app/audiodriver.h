// Start-up step after the settings file: choose the audio driver and start it.
#pragma once
#include <cstdint>

// When fp is 0 (no AudioDriver line was read), picks Options[14] from
// AuxDrivers: the first OpenAL name unless something is chosen, the last
// software-mixer name over anything; nothing chosen leaves it unchanged.
void ChooseAudioDriver(int32_t fp);
// Logs "Setting Audio Driver", starts the driver AuxDrivers[Options[14]]
// (an OpenAL one only once OpenAL could be enabled) and logs
// "Set Audio Driver". Options[14] is never changed here.
void ActivateAudioDriver();
