// The settings file reader: Setup.ini lines applied to the settings and
// control tables, damaged lines quoted into the log.
#include "fuzz/fuzzutil.h"
#include "platform/files.h"
#include "settings/inifile.h"
#include "framework/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  SetControlAndSettingsDefaults();
  AuxDrivers = {"Software", "OpenAL"};
  FuzzWriteFile("Setup.ini", FuzzBytes(data, size));
  int32_t fp = 0;
  ReadIni(PlatOpenRead("Setup.ini"), fp);
  return 0;
}
