#pragma once
// The 32-segment sphere grid that the chrome object and the machine object
// share: two poles and 15 rings of 32 positions, emitted as the first cap,
// bands 1 to 14 and the last cap, each quad split from (b, k) to (b+1, k+1).
#include <functional>

#include "tools/meshgen/mesh.h"

namespace tools::meshgen {

struct SphereGrid {
    static constexpr int kSegments = 32;
    static constexpr int kRings = 16;  // ring 0 and ring 16 are the poles

    Mesh mesh;

    SphereGrid() { mesh.positions.resize(2 + (kRings - 1) * kSegments); }
    static int FirstPole() { return 0; }
    static int LastPole() { return 1 + (kRings - 1) * kSegments; }
    static int Point(int r, int k) {
        if (r == 0) return FirstPole();
        if (r == kRings) return LastPole();
        return 1 + (r - 1) * kSegments + k % kSegments;
    }

    // Texture rules: s of column k (0 to 32), t of ring r (0 to 16), and the
    // s of the pole corner of cap triangle k.
    using ColumnS = std::function<double(int)>;
    using RingT = std::function<double(int)>;
    using PoleS = std::function<double(int)>;

    // Counter-clockwise from inside: the pole is corner 1 of every cap triangle.
    void EmitInward(const ColumnS& s, const RingT& t, const PoleS& poleS);
    // The same triangles with corners 0 and 1 exchanged: counter-clockwise from outside.
    void EmitOutward(const ColumnS& s, const RingT& t, const PoleS& poleS);

    // Smoothing in a stretched frame weights the triangles around a position
    // by their angles there, which can turn a stored normal away from the
    // model's map of the surface's own normal. Every stored normal more than
    // `limitDegrees` from that map is turned back toward it, in the plane of
    // the two, until it lies `limitDegrees` away; the rest are kept.
    using NormalMap = Vec3 (*)(Vec3 surfaceNormal);
    void KeepNormalsNearMap(NormalMap map, double limitDegrees);

private:
    void Emit(const ColumnS& s, const RingT& t, const PoleS& poleS, bool outward);
};

}  // namespace tools::meshgen
