// Temporary: the settings panel's frame until settings/panel.h exists.
#pragma once
#include <cstdint>

int32_t Option();
