#pragma once
// The bitmap font: one display list per glyph and cell size, cut from a 16 x
// 16 glyph grid in whatever texture the caller has bound, drawn in a fixed
// 640 x 480 orthographic frame. The font owns no texture and binds none; the
// text takes the current colour, texture and blending.

#include <GL/gl.h>  // GLuint

#include <cstdint>

// First of the 5120 display-list names of the latest CreateFontLists; 0 when
// none were made. One base for the whole program: every build overwrites it.
extern GLuint listBase;

// Allocates 5120 lists (20 blocks of 256; block s draws cells of 8 x s
// pixels, block 0 stays empty) and compiles blocks 1 to 19.
void CreateFontLists();
// Deletes the 5120 lists that begin at listBase; listBase keeps its value.
void DeleteFontLists();
// Draws `text` with the lower-left corner of its first cell at (x, y) in a
// 640 x 480 frame, y up. set 0 or 1 picks the glyph half (larger sets draw
// set 1); size picks the cell block, rounded down to a multiple of 8. The
// depth test is off for the text and on afterwards, whatever it was before.
void PrintText(int32_t x, int32_t y, const char* text, int32_t set, int32_t size);
// Approximate x of a centred line of n characters at size factor a (not 0).
int32_t GetCenteredTextX(int32_t a, int32_t n);
// Approximate x of a right-aligned line of n characters at size factor a.
int32_t GetRightAlignedTextX(int32_t a, int32_t n);
