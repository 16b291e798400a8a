#pragma once
// The Data.bin that the build generated, opened once with the demo's own
// archive and decoded with its own BMP reader.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "resources/image.h"

namespace testsupport {

// The archive opened from the build folder; null when it cannot be opened.
dru_cArchive* Archive();

// An entry's bytes copied out of the archive; empty when it is missing.
std::vector<uint8_t> EntryBytes(const std::string& name);

// A picture decoded through dru_cImage, with its companion when one is
// named; null when either cannot be read or decoded.
std::unique_ptr<dru_cImage> Decode(const std::string& name, const std::string& alphaName = "");

// The cue plan the scenes are written against, in seconds: count n at index
// n - 1.
const std::vector<double>& CuePlan();

// Texture requests as the scenes make them: picture and companion ("" when
// none), and whether the picture is drawn over the whole screen.
struct Request {
    const char* picture;
    const char* companion;
    bool fullScreen;
};
const std::vector<Request>& SceneRequests();

}  // namespace testsupport
