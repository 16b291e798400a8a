#include "demo/wave_mesh.h"

#include <GL/gl.h>

#include <cmath>

#include "demo/scene_common.h"

double waveBaseVertices[kWaveVertexCount * 3];
double waveVertices[kWaveVertexCount * 3];
double waveNormals[kWaveVertexCount * 3];
double waveTexCoords[kWaveVertexCount * 2];
uint32_t waveIndices[kWaveTriangleCount * 3];

float wavePhase[3] = {0.0f, 0.0f, 0.0f};
double waveLastVertex[3] = {0.0, 0.0, 0.0};

namespace {

// The sphere: 19 rings of 40 vertices between two poles, 9 degrees apart in
// latitude and longitude.
constexpr int kRings = 19;
constexpr int kPerRing = 40;
constexpr double kRadius = 28.6129;
constexpr double kSqueezedZ = 23.7747;
constexpr double kCentreX = -0.0051;
constexpr double kCentreZ = -0.5671;
constexpr double kPi = 3.14159265358979323846;

// Every stored value is a four-decimal number kept as a float, so the table
// is the same whatever libm rounds in the last places.
double Stored(double v) {
    return static_cast<double>(static_cast<float>(std::round(v * 10000.0) / 10000.0));
}

struct Vec3 {
    double x, y, z;
};
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Unit(Vec3 a) {
    double l = std::sqrt(Dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

// Position on the sphere of ring r (0 top pole, 20 bottom pole) and column
// k, with radius rz along z.
Vec3 SpherePoint(int r, int k, double rz) {
    double lat = 9.0 * r * kPi / 180.0;
    double lon = 9.0 * k * kPi / 180.0;
    return {kCentreX - kRadius * std::sin(lat) * std::sin(lon), kRadius * std::cos(lat),
            kCentreZ - rz * std::sin(lat) * std::cos(lon)};
}

int RingVertex(int r, int k) { return 1 + kPerRing * (r - 1) + k; }

void BuildIndices() {
    uint32_t* out = waveIndices;
    auto tri = [&out](int a, int b, int c) {
        *out++ = static_cast<uint32_t>(a);
        *out++ = static_cast<uint32_t>(b);
        *out++ = static_cast<uint32_t>(c);
    };
    for (int k = 0; k < kPerRing; ++k) tri(0, 1 + k, 1 + (k + 1) % kPerRing);
    for (int r = 1; r < kRings; ++r) {
        int b = RingVertex(r, 0);
        int n = b + kPerRing;
        for (int k = 0; k < kPerRing; ++k) {
            int k1 = (k + 1) % kPerRing;
            tri(b + k, n + k, n + k1);
            tri(b + k, n + k1, b + k1);
        }
    }
    int last = RingVertex(kRings, 0);
    for (int k = 0; k < kPerRing; ++k) tri(761, last + (k + 1) % kPerRing, last + k);
}

void BuildPositionsAndTexCoords(Vec3* round) {
    auto put = [](int v, Vec3 p, double s, double t) {
        waveBaseVertices[3 * v + 0] = Stored(p.x);
        waveBaseVertices[3 * v + 1] = Stored(p.y);
        waveBaseVertices[3 * v + 2] = Stored(p.z);
        waveTexCoords[2 * v + 0] = Stored(s);
        waveTexCoords[2 * v + 1] = Stored(t);
    };
    put(0, SpherePoint(0, 0, kSqueezedZ), 1.5, 1.5);
    round[0] = SpherePoint(0, 0, kRadius);
    for (int r = 1; r <= kRings; ++r) {
        for (int k = 0; k < kPerRing; ++k) {
            double lon = 9.0 * k * kPi / 180.0;
            int v = RingVertex(r, k);
            put(v, SpherePoint(r, k, kSqueezedZ), 1.5 - 0.075 * r * std::cos(lon),
                1.5 - 0.075 * r * std::sin(lon));
            round[v] = SpherePoint(r, k, kRadius);
        }
    }
    put(761, SpherePoint(20, 0, kSqueezedZ), 0.0, 1.5);
    round[761] = SpherePoint(20, 0, kRadius);
}

// Normals of the round sphere: at each vertex the angle-weighted sum of the
// unit normals of its triangles. They are deliberately not the normals of
// the squeezed surface.
void BuildNormals(const Vec3* round) {
    Vec3 sum[kWaveVertexCount] = {};
    for (int t = 0; t < kWaveTriangleCount; ++t) {
        const uint32_t* idx = &waveIndices[3 * t];
        Vec3 p[3] = {round[idx[0]], round[idx[1]], round[idx[2]]};
        Vec3 face = Unit(Cross(Sub(p[1], p[0]), Sub(p[2], p[0])));
        for (int c = 0; c < 3; ++c) {
            Vec3 e1 = Unit(Sub(p[(c + 1) % 3], p[c]));
            Vec3 e2 = Unit(Sub(p[(c + 2) % 3], p[c]));
            double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(e1, e2))));
            Vec3& s = sum[idx[c]];
            s.x += face.x * angle;
            s.y += face.y * angle;
            s.z += face.z * angle;
        }
    }
    for (int v = 0; v < kWaveVertexCount; ++v) {
        Vec3 n = Unit(sum[v]);
        waveNormals[3 * v + 0] = Stored(n.x);
        waveNormals[3 * v + 1] = Stored(n.y);
        waveNormals[3 * v + 2] = Stored(n.z);
    }
}

// The tables are built once, before anything can draw them, from the rules
// they follow: cheaper to read than 12,000 literal numbers.
struct WaveTables {
    WaveTables() {
        static Vec3 roundSphere[kWaveVertexCount];
        BuildIndices();
        BuildPositionsAndTexCoords(roundSphere);
        BuildNormals(roundSphere);
    }
};
const WaveTables g_waveTables;

}  // namespace

void WaveMesh(int coordCount, const double* source, double* destination, float ampX, float ampY,
              float ampZ, int freqX, int freqY, int freqZ, float speedX, float speedY,
              float speedZ) {
    double& lx = waveLastVertex[0];
    double& ly = waveLastVertex[1];
    double& lz = waveLastVertex[2];
    for (int v = 0; v < coordCount / 3; ++v) {
        // Each axis takes its angle from another axis of the vertex displaced
        // just before: X from Y, Y from Z, Z from X.
        float angleX = static_cast<float>(DegreesToRadians(freqX * ly + wavePhase[0]));
        float angleY = static_cast<float>(DegreesToRadians(freqY * lz + wavePhase[1]));
        float angleZ = static_cast<float>(DegreesToRadians(freqZ * lx + wavePhase[2]));
        lx = source[3 * v + 0] + static_cast<double>(ampX) * std::sin(static_cast<double>(angleX));
        ly = source[3 * v + 1] + static_cast<double>(ampY) * std::sin(static_cast<double>(angleY));
        lz = source[3 * v + 2] + static_cast<double>(ampZ) * std::cos(static_cast<double>(angleZ));
        destination[3 * v + 0] = lx;
        destination[3 * v + 1] = ly;
        destination[3 * v + 2] = lz;
    }
    wavePhase[0] += speedX;
    wavePhase[1] += speedY;
    wavePhase[2] += speedZ;
}

void DrawWaveSphere() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, waveVertices);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_DOUBLE, 0, waveNormals);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_DOUBLE, 0, waveTexCoords);
    glDrawElements(GL_TRIANGLES, kWaveTriangleCount * 3, GL_UNSIGNED_INT, waveIndices);
}
