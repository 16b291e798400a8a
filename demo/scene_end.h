#pragma once
// The end scroller: the guest artist's logo over the whole screen and the
// credits scrolling up over it at a constant pace per step.

#include <cstdint>

// Scroll offset in pixels; grows after each frame's drawing, never reset.
extern float creditsScroll;

bool EndScrollerInit(uint32_t startTime, uint32_t endTime);
bool EndScrollerRun(float step);
void EndScrollerDeinit();

// Draws all credit lines at the current scroll, off-screen ones included.
void DrawCredits();
