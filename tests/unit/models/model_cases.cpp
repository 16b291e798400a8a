#include "tests/unit/models/model_cases.h"

#include <cmath>

#include "models/models.h"

namespace modeltest {

namespace {

using testsupport::Mat3;
using testsupport::MeshVertex;

MeshVertex V(std::array<float, 3> n, std::array<float, 2> st, std::array<float, 3> p) { return {n, st, p}; }

// Rotation about x that turns +z toward +y by `degrees`.
Mat3 TurnZTowardY(double degrees) {
    double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

ModelCase SkySphere() {
    ModelCase m;
    m.name = "SkySphere";
    m.draw = DrawSkySphere;
    m.triangles = 120;
    m.positions = 62;
    m.normals = 62;
    m.texcoords = 89;
    m.records = 89;
    m.pieces = 1;
    m.euler = 2;
    m.volume = -1;  // seen from inside
    m.volumeTolerance = 0;
    m.minP = {-1060.5801f, -1064.6021f, -1059.0247f};
    m.maxP = {1059.4871f, 1053.4471f, 1059.0247f};
    m.minST = {0, 0};
    m.maxST = {1, 1};
    m.lastNormal = {-0.2654f, 0.8474f, 0.4598f};
    m.lastTexcoord = {0.9167f, 0.1667f};
    m.rows = {
        {0, V({0, -0.8474f, 0.5309f}, {0, 0.8333f}, {-0.5465f, 934.6838f, -489.4691f})},
        {1, V({0, -1, 0}, {0.0417f, 1}, {-0.5465f, 1053.4471f, 46.2380f})},
        {2, V({0.2654f, -0.8474f, 0.4598f}, {0.0833f, 0.8333f}, {-265.5549f, 931.5864f, -418.5278f})},
        {108, V({0, 0, 1}, {0, 0.5f}, {-0.5465f, 40.6605f, -1059.0247f})},
        {122, V({1, 0, 0}, {0.25f, 0.5f}, {-1060.5801f, -5.5775f, 0.0001f})},
        {140, V({0, 0, -1}, {0.5f, 0.5f}, {-0.5463f, -51.8155f, 1059.0247f})},
        {158, V({-1, 0, 0}, {0.75f, 0.5f}, {1059.4871f, -5.5775f, -0.0002f})},
        {324, V({0.2654f, 0.8474f, 0.4598f}, {0.0833f, 0.1667f}, {-265.5549f, -902.6981f, -498.6143f})},
        {325, V({0, 1, 0}, {0.0417f, 0}, {-0.5465f, -1064.6021f, -46.2380f})},
        {326, V({0, 0.8474f, 0.5309f}, {0, 0.1667f}, {-0.5465f, -899.6007f, -569.5555f})},
        {359, V({-0.2654f, 0.8474f, 0.4598f}, {0.9167f, 0.1667f}, {264.4618f, -902.6981f, -498.6144f})},
    };
    // The normals are those of the sphere before its tilt.
    m.rule.g = TurnZTowardY(2.5);
    m.normalTolerance = 0.0001;
    m.rowPointCosine = 0.99999;
    return m;
}

ModelCase ChromeObject() {
    ModelCase m;
    m.name = "ChromeObject";
    m.draw = DrawChromeObject;
    m.triangles = 960;
    m.positions = 482;
    m.normals = 482;
    m.texcoords = 559;
    m.records = 559;
    m.pieces = 1;
    m.euler = 2;
    m.volume = -0.9503;  // seen from inside
    m.volumeTolerance = 0.002;
    m.minP = {-0.6627f, -0.8616f, -0.4864f};
    m.maxP = {0.6627f, 0.8418f, 0.4864f};
    m.minST = {0, 0};
    m.maxST = {1, 1};
    m.lastNormal = {-0.0848f, 0.8626f, -0.4986f};
    m.lastTexcoord = {0.9688f, 0.0625f};
    const MeshVertex v0 = V({0, 0.5785f, 0.8157f}, {0, 0.9375f}, {0, 0.8107f, 0.0015f});
    const MeshVertex v1 = V({0, -0.1151f, 0.9934f}, {0.0156f, 1}, {0, 0.8418f, 0.1025f});
    const MeshVertex v2 = V({0.0552f, 0.5721f, 0.8183f}, {0.0312f, 0.9375f}, {-0.0252f, 0.8107f, 0.0031f});
    m.rows = {
        {0, v0},
        {1, v1},
        {2, v2},
        {3, v2},
        {4, V(v1.n, {0.0469f, 1}, v1.p)},
        {5, V({0.1112f, 0.5527f, 0.826f}, {0.0625f, 0.9375f}, {-0.0495f, 0.8107f, 0.0077f})},
        {95, V(v0.n, {1, 0.9375f}, v0.p)},
        {96, V({0.0002f, 0.6376f, 0.7704f}, {0, 0.875f}, {0, 0.7636f, -0.1296f})},
        {97, v0},
        {98, V({0.0606f, 0.6335f, 0.7713f}, {0.0312f, 0.875f}, {-0.0495f, 0.7636f, -0.1267f})},
        {2877, V({-0.0001f, 0.871f, -0.4912f}, {1, 0.0625f}, {0, -0.8107f, -0.1657f})},
        {2878, V({0, -0.01f, -1}, {0.9844f, 0}, {0, -0.8616f, -0.0818f})},
        {2879, V({-0.0848f, 0.8626f, -0.4986f}, {0.9688f, 0.0625f}, {0.0252f, -0.8107f, -0.1641f})},
    };
    // Smooth inner normals of the ellipsoid mapped onto a sphere and turned a
    // quarter turn about x.
    m.rule.g = {{{1 / 0.6627, 0, 0}, {0, 0, 1 / 0.8266}, {0, -1 / 0.4207, 0}}};
    m.ruleExempt = {{0.0252f, 0.8107f, 0.0031f}, {0.0495f, 0.8107f, 0.0077f}, {0.0495f, 0.7636f, -0.1267f},
                    {-0.0252f, -0.8107f, -0.1641f}};
    m.normalTolerance = 0.0001;
    m.rowPointCosine = 0.999;
    return m;
}

ModelCase Torus() {
    ModelCase m;
    m.name = "Torus";
    m.draw = DrawTorus;
    m.triangles = 1536;
    m.positions = 768;
    m.normals = 736;
    m.texcoords = 768;
    m.records = 768;
    m.pieces = 1;
    m.euler = 0;
    m.volume = -1;  // seen from inside the tube
    m.volumeTolerance = 0;
    m.minP = {-352.6059f, -140.6289f, -350.4955f};
    m.maxP = {345.5811f, 140.6289f, 347.6915f};
    m.minST = {-0.4424f, -0.6938f};
    m.maxST = {1.4424f, 1.6938f};
    m.lastNormal = {0, 0, 1};
    m.lastTexcoord = {0.5f, 1.6938f};
    const MeshVertex p24_0 = V({0, 0, 1}, {0.5f, 1.6938f}, {-3.5124f, 0, -350.4955f});
    m.rows = {
        {0, V({-0.1885f, -0.2568f, 0.9479f}, {0.7438f, 1.6548f}, {63.6575f, 36.3974f, -339.0881f})},
        {1, p24_0},
        {2, V({-0.1951f, 0, 0.9808f}, {0.6513f, 1.6709f}, {64.5924f, 0, -343.7878f})},
        {4607, p24_0},
    };
    m.pointRows = {
        V({-1, 0, 0}, {1.2753f, 0.5f}, {345.5811f, 0, -1.4020f}),
        V({0, 0, -1}, {0.5f, -0.6938f}, {-3.5124f, 0, 347.6915f}),
        V({0, 0, 1}, {0.5f, 0.268f}, {-3.5124f, 0, 66.4336f}),
        V({-0.0082f, -1, 0}, {1.3287f, 0.5f}, {204.9522f, 140.6289f, -1.4020f}),
        V({-0.0058f, -1, 0.0058f}, {1.1931f, 1.0041f}, {143.8943f, 140.6289f, -148.8087f}),
    };
    m.rule.g = testsupport::kIdentity;
    m.normalTolerance = 0.00006;
    m.rowPointCosine = 0.99999;
    return m;
}

}  // namespace

const std::vector<ModelCase>& ModelCases() {
    static const std::vector<ModelCase> cases = {SkySphere(), ChromeObject(), Torus()};
    return cases;
}

}  // namespace modeltest
