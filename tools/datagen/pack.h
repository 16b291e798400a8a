#pragma once
// Packs the generated pictures and the module into the demo's data file.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace tools::datagen {

constexpr const char* kModuleName = "veltrane.oxm";

// Every entry name the scenes request, in the order they are stored: the
// order of the demo's texture objects, except that "title.bmp" and
// "title_alpha.bmp" come before "ntitle.bmp" and "ntitle_alpha.bmp" (the
// look-up takes the first name that contains the request), then the module.
const std::vector<std::string>& EntryOrder();

// The whole "Data.bin"; empty when a picture of the order is missing or the
// archive cannot be built.
std::vector<uint8_t> PackData(const std::vector<Picture>& pictures, const std::vector<uint8_t>& module);

}  // namespace tools::datagen
