// The full-screen backdrop: diagonal stripes tinted by GradR/G/B
// (framework/state.h), which ease towards AimGradR/G/B on every call.
#pragma once

// Paints the backdrop over the whole virtual screen; leaves the drawing
// state as ResetDraw does.
void AddGradient();
