#pragma once
// The end scroller's credits: a fixed text, drawn line by line from the top
// line down, centred by leading blanks for a left margin of 110 pixels.

constexpr int kCreditLineCount = 180;

extern const char* const creditsText[kCreditLineCount];
