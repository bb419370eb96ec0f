// Game controllers over SDL's joystick API. Ports count from 0. The device
// list is taken at the first request and kept; a later request enumerates
// again only while the list is empty. Joystick-type devices come before game
// pads, each kind in the system's order; at most 16 devices are kept.
#pragma once
#include <cstdint>
#include <string>

int PlatJoyCount();
std::string PlatJoyName(int port);
// Bit k set when the device has button k (k = 0 to 31).
int32_t PlatJoyButtonMask(int port);
int PlatJoyButtonDown(int port, int button);
// Axis 0 X, 1 Y, 2 Z, 3 U (Ry), 4 V (Rx), 5 R (Rz), scaled to -1..+1; 0.0 for
// an axis the device lacks or a port that does not exist.
enum { PLAT_AXIS_X, PLAT_AXIS_Y, PLAT_AXIS_Z, PLAT_AXIS_U, PLAT_AXIS_V, PLAT_AXIS_R };
float PlatJoyAxis(int port, int axis);
// -1.0 centred, else the direction as a fraction of a clockwise turn from up
// (0 up, 0.125 up-right ... 0.875 up-left); 0.0 without a hat.
float PlatJoyHat(int port);

// Tests: closes every device and forgets the list, so the next request
// enumerates again (virtual devices attached meanwhile included).
void PlatJoyReset();
