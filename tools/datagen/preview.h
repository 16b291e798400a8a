#pragma once
// Things a person looks at and listens to: a contact sheet of every picture
// as one PNG, and the module rendered to a WAV file.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace tools::datagen {

// An 8-bit RGB PNG (zlib-compressed, no filters) from top-down RGB bytes.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);

// All pictures on a grid of 256-pixel tiles over a checkerboard, each
// picture with an alpha companion shown composited over the board, with its
// name lettered underneath when `labelFont` is a readable font file.
std::vector<uint8_t> ContactSheet(const std::vector<Picture>& pictures, const std::string& labelFont);

// Renders the module with libopenmpt at 44100 Hz stereo, 16-bit, to the
// bytes of a WAV file; empty when libopenmpt refuses the module.
std::vector<uint8_t> RenderWav(const std::vector<uint8_t>& module);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tools::datagen
