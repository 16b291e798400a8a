#pragma once
// The GL and WGL extension names the loader tests, in its test order, and
// where the flag record keeps each of them; shared by the loader's unit and
// GL tests.

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

extern const std::vector<std::string> kGlExtensionNames;

// Index in extFlags of the name at test position p: 12 + p, except for the
// few that the record has always kept elsewhere.
int ExpectedGlFlagIndex(size_t p);

// The WGL extension names and, at the same position, their index in extFlags.
extern const std::vector<std::string> kWglExtensionNames;
extern const std::vector<int> kWglFlagIndices;

}  // namespace testsupport
