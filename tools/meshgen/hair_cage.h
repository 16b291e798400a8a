#pragma once
// The hair's cage as its triangle list holds it: the count of corners of
// each face of the half at -x, in list order (the half at +x repeats the
// list with its faces mirrored). Each face of k corners is 2k triangles of
// the refined list. Header-only, so the tests that read the hair's table
// back walk its faces by the same definition.

namespace tools::meshgen {

inline constexpr int kHairFaceCorners[72] = {
    5, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 3, 4, 3, 3, 4, 4, 4, 5, 5, 4, 3, 4, 5, 4, 4, 4, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 3, 3, 3, 6, 3, 3, 3, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 3, 3, 3,
};

}  // namespace tools::meshgen
