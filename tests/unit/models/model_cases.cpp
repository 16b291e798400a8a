#include "tests/unit/models/model_cases.h"

#include <cmath>

#include "models/models.h"

namespace testsupport {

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
    m.positionTexcoordPairs = 89;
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
    m.positionTexcoordPairs = 559;
    m.pieces = 1;
    m.euler = 2;
    m.volume = -0.9503;  // seen from inside
    m.volumeTolerance = 0.002;
    m.area = 5.238;
    m.areaTolerance = 0.002;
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
    // The inner normal turned a quarter turn about x with its components
    // multiplied by the ellipsoid's semi-axes: within 3.5 degrees everywhere,
    // mean cosine 0.9998.
    m.relations = {{{}, {{{0.6627, 0, 0}, {0, 0, 0.8266}, {0, -0.4207, 0}}}, 3.5, 0.9998}};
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
    m.positionTexcoordPairs = 768;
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

ModelCase Wings() {
    ModelCase m;
    m.name = "Wings";
    m.draw = DrawWings;
    m.triangles = 600;
    m.positions = 304;
    m.normals = kAnyCount;
    m.texcoords = kAnyCount;
    m.records = kAnyCount;
    m.positionTexcoordPairs = 304;
    m.pieces = 2;
    m.euler = 4;
    m.volume = 2 * 39724.0;  // outward, 39,724 a wing
    m.volumeTolerance = 0.0005;
    m.minP = {-221.2674f, -3.1425f, -147.5449f};
    m.maxP = {221.2674f, 101.8736f, -26.6461f};
    m.minST = {0.0005f, 0.5915f};
    m.maxST = {0.9995f, 0.9942f};
    m.lastNormal = {-0.7280f, -0.0593f, -0.6830f};
    m.lastTexcoord = {0.4896f, 0.9301f};
    const std::array<float, 3> bevel = {0.4330f, 0.8547f, 0.2864f};
    m.rows = {
        {0, V(bevel, {0.0571f, 0.6506f}, {-20.8988f, 10.6671f, -34.2517f})},
        {1, V(bevel, {0.0882f, 0.6615f}, {-25.8155f, 13.5456f, -40.6439f})},
        {2, V(bevel, {0.0532f, 0.6070f}, {-19.5724f, 0.8422f, -36.0034f})},
        {3, V(bevel, {0.0191f, 0.5915f}, {-14.1121f, -3.1425f, -29.2071f})},
        {4, V(bevel, {0.0571f, 0.6506f}, {-20.8988f, 10.6671f, -34.2517f})},
        {5, V(bevel, {0.0532f, 0.6070f}, {-19.5724f, 0.8422f, -36.0034f})},
        {228, V({0.1352f, -0.9908f, 0}, {0.7732f, 0.9775f}, {-167.5917f, 97.4687f, -126.0072f})},
        {444, V({0.8341f, 0, 0.5516f}, {0.0571f, 0.6506f}, {-20.9611f, 10.6731f, -34.1514f})},
        {672, V({0.5366f, 0.4743f, 0.6979f}, {0.7732f, 0.9775f}, {-169.9263f, 97.6935f, -120.5216f})},
        {900, V({-0.9932f, 0.0117f, 0.1154f}, {0.0882f, 0.6615f}, {25.8155f, 13.5456f, -40.6439f})},
        {901, V({-0.9932f, 0.0117f, 0.1154f}, {0.0571f, 0.6506f}, {20.8988f, 10.6671f, -34.2517f})},
        {1799, V({-0.7280f, -0.0593f, -0.6830f}, {0.4896f, 0.9301f}, {108.0573f, 81.1954f, -88.7933f})},
    };
    // Positions map into the normal frame by B transposed; B mirrors, and
    // the face normals there keep the outward side.
    const double b[3][3] = {{-0.7418, -0.5272, -0.0926}, {0.0714, 0.0508, -0.9619}, {-0.4653, 0.8482, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.rule.g[i][j] = b[j][i];
    // Smoothing groups, per wing: each -z bevel quad, each face, and every
    // rim and +z bevel triangle on its own.
    for (int wing = 0; wing < 2; ++wing)
        for (int t = 0; t < 300; ++t) {
            int group = t < 76 ? t / 2 : t < 112 ? 100 : t < 148 ? 101 : 200 + t;
            m.rule.groups.push_back(wing * 1000 + group);
        }
    m.normalTolerance = 0.0006;
    m.rowPointCosine = 0.9999;
    return m;
}

ModelCase Eyes() {
    ModelCase m;
    m.name = "Eyes";
    m.draw = DrawEyes;
    m.triangles = 664;
    m.positions = 336;
    m.normals = 336;
    m.texcoords = 168;
    m.records = 336;
    m.positionTexcoordPairs = 336;
    m.pieces = 2;
    m.euler = 4;
    // Outward; the lens shape between the rings the eye keeps is ours, so its
    // volume (32.5961 an eye) is met to within a few per cent.
    m.volume = 2 * 32.5961;
    m.volumeTolerance = 0.03;
    m.minP = {-11.5959f, 48.4571f, 5.7865f};
    m.maxP = {11.5959f, 53.4123f, 9.77f};
    m.minST = {-0.2408f, 0.1046f};
    m.maxST = {1.0481f, 1.0149f};
    m.lastNormal = {0.835f, 0.534f, 0.1328f};
    m.lastTexcoord = {0.33f, 0.4706f};
    m.rows = {
        {0, V({-0.3917f, 0.7851f, -0.4798f}, {-0.0702f, 0.7826f}, {-10.5924f, 52.1993f, 6.8413f})},
        {1, V({-0.32f, 0.7481f, -0.5814f}, {0.0074f, 0.8392f}, {-10.0904f, 52.4998f, 7.1f})},
        {2, V({-0.4782f, -0.3124f, -0.8208f}, {-0.0215f, 0.9015f}, {-10.2542f, 52.8317f, 6.653f})},
        {996, V({0.9054f, 0.1202f, -0.4072f}, {-0.0702f, 0.7826f}, {10.5924f, 52.1993f, 6.8413f})},
        {997, V({0.0371f, -0.5447f, -0.8378f}, {-0.0215f, 0.9015f}, {10.2542f, 52.8317f, 6.653f})},
        {998, V({0.8358f, 0.1625f, -0.5244f}, {0.0074f, 0.8392f}, {10.0904f, 52.4998f, 7.1f})},
        {1991, V({0.835f, 0.534f, 0.1328f}, {0.33f, 0.4706f}, {7.6956f, 50.4931f, 8.9483f})},
    };
    // The first eye's rim corners and extremes, its foremost point and a
    // spoke of each cap.
    m.pointRows = {
        V({0.9349f, -0.3206f, -0.1524f}, {1.0461f, 0.5735f}, {-3.0474f, 50.9623f, 9.5796f}),
        V({-0.0476f, -0.3461f, -0.937f}, {0.4409f, 1.0149f}, {-7.2116f, 53.4123f, 8.073f}),
        V({-0.9656f, -0.2317f, 0.1183f}, {-0.2408f, 0.5236f}, {-11.5959f, 50.7915f, 5.7865f}),
        V({0.0366f, -0.4338f, 0.9003f}, {0.4455f, 0.1046f}, {-6.8983f, 48.4571f, 7.544f}),
        V({0.9389f, -0.3264f, 0.1091f}, {1.0481f, 0.4539f}, {-2.9969f, 50.3109f, 9.5141f}),
        V({0.4666f, 0.8802f, -0.0869f}, {0.8765f, 0.5454f}, {-4.2545f, 50.8418f, 9.77f}),
        V({0.0497f, -0.9986f, -0.0206f}, {0.718f, 0.676f}, {-5.2375f, 51.5405f, 8.4809f}),
        V({0.2228f, 0.9736f, -0.0498f}, {0.5018f, 0.5581f}, {-6.5743f, 50.9533f, 9.4327f}),
    };
    // Both eyes' normals are smoothed in one frame that turns and stretches.
    m.rule.g = {{{0.7819, -0.0121, 0.5259}, {-0.4358, -0.1513, 0.9846}, {-0.0131, -0.9858, -0.1304}}};
    m.normalTolerance = 0.0003;
    // The landmarks keep normals of their own; on our lens between them
    // the rule turns them by a few degrees at most.
    m.rowPointCosine = 0.99;
    return m;
}

ModelCase Body() {
    ModelCase m;
    m.name = "Body";
    m.draw = DrawBody;
    m.triangles = 4710;
    m.positions = 2374;
    m.normals = 2374;
    // How the skin picture is cut into pieces is the model's own.
    m.texcoords = kAnyCount;
    m.records = kAnyCount;
    m.positionTexcoordPairs = kAnyCount;
    m.pieces = 1;
    m.euler = 0;  // closed but for the two eye openings
    m.boundaryEdges = 38;
    m.boundaryLoops = 2;
    m.volume = 1;  // outward
    m.volumeTolerance = 0;
    m.minP = {-177.9974f, -314.5937f, -78.162f};
    m.maxP = {194.3376f, 69.9743f, 46.8852f};
    m.minST = {0.0005f, 0.0005f};
    m.maxST = {0.9963f, 0.9995f};
    m.lastNormal = {0, 0, 0};
    m.lastNormalFixed = false;
    m.lastTexcoord = {0.5032f, 0.654f};
    // The back of the head opens the list, the lower back closes it.
    const std::array<float, 3> a = {-1.1099f, 59.2426f, -21.9594f}, b = {3.2432f, 59.0818f, -21.7513f},
                               c = {3.147f, 52.9688f, -22.8813f}, d = {-3.1464f, 53.099f, -22.8813f},
                               e = {-1.1339f, 64.5705f, -19.5614f};
    const std::array<float, 2> ta = {0.4781f, 0.9713f}, tb = {0.4811f, 0.9713f}, tc = {0.4809f, 0.9566f},
                               td = {0.4781f, 0.9566f}, te = {0.4811f, 0.9851f};
    m.texturePositionRows = {
        {0, ta, a},  {1, tb, b},  {2, tc, c},  {3, tc, c},  {4, td, d},  {5, ta, a},
        {6, te, e},  {7, tb, b},  {8, ta, a},
        {14127, {0.5216f, 0.6446f}, {16.2192f, -66.555f, -27.0415f}},
        {14128, {0.51f, 0.6346f}, {11.8963f, -70.4216f, -28.3847f}},
        {14129, {0.5032f, 0.654f}, {6.55f, -55.71f, -22.9882f}},
    };
    // Smooth outward normals of the body as drawn.
    m.rule.g = testsupport::kIdentity;
    m.normalTolerance = 0.0001;
    m.rowPointCosine = 0.99999;
    return m;
}

ModelCase MachineObject() {
    ModelCase m;
    m.name = "MachineObject";
    m.draw = DrawMachineObject;
    m.triangles = 960;
    m.positions = 482;
    m.normals = 482;
    m.texcoords = 559;
    m.records = 559;
    m.positionTexcoordPairs = 559;
    m.pieces = 1;
    m.euler = 2;
    m.volume = 77.9505;  // outward
    m.volumeTolerance = 0.00001;
    // Its surface to the hundredth.
    m.area = 108.64;
    m.areaTolerance = 0.00004;
    m.minP = {-3.9053f, -3.72f, -1.7834f};
    m.maxP = {3.9053f, 3.727f, 1.7633f};
    m.minST = {-0.4801f, -0.5058f};
    m.maxST = {1.5299f, 1.5042f};
    m.lastNormal = {0.443f, -0.8844f, -0.1473f};
    m.lastTexcoord = {1.4671f, -0.3801f};
    const MeshVertex pole = V({-0.4033f, 0.912f, 0.075f}, {-0.4487f, 1.5042f}, {0.9979f, -3.1876f, -0.2047f});
    const MeshVertex r1k0 = V({-0.3999f, 0.916f, -0.0319f}, {-0.4801f, 1.3786f}, {1.0891f, -3.2759f, 0.1416f});
    const MeshVertex r1k1 = V({-0.3978f, 0.9173f, -0.0199f}, {-0.4173f, 1.3786f}, {0.964f, -3.2181f, 0.1388f});
    const MeshVertex r2k1 = V({-0.365f, 0.9218f, -0.1303f}, {-0.4173f, 1.253f}, {0.8907f, -3.169f, 0.4717f});
    m.rows = {
        {0, pole},
        {1, r1k0},
        {2, r1k1},
        {3, V(pole.n, {-0.3859f, 1.5042f}, pole.p)},
        {4, r1k1},
        {5, V({-0.394f, 0.9191f, -0.0094f}, {-0.3545f, 1.3786f}, {0.8381f, -3.1595f, 0.1228f})},
        {93, V(pole.n, {1.4985f, 1.5042f}, pole.p)},
        {94, V({-0.3997f, 0.9156f, -0.0441f}, {1.4671f, 1.3786f}, {1.2084f, -3.3309f, 0.1311f})},
        {95, V(r1k0.n, {1.5299f, 1.3786f}, r1k0.p)},
        {96, r1k0},
        {97, V({-0.3456f, 0.9245f, -0.1609f}, {-0.4801f, 1.253f}, {1.1358f, -3.2661f, 0.4788f})},
        {98, r2k1},
        {99, r1k0},
        {100, r2k1},
        {101, r1k1},
        {2877, V({0.3762f, -0.9148f, -0.1473f}, {1.4985f, -0.5058f}, {-0.8467f, 3.5374f, 0.2865f})},
        {2878, V({0.3909f, -0.9004f, -0.1908f}, {1.5299f, -0.3801f}, {-0.7141f, 3.32f, 0.6233f})},
        {2879, V({0.443f, -0.8844f, -0.1473f}, {1.4671f, -0.3801f}, {-0.5973f, 3.265f, 0.6118f})},
    };
    // The outer normal turned half a turn about x with its x and y
    // components multiplied by 1.8: within 9.1 degrees everywhere, mean
    // cosine 0.9961.
    m.relations = {{{}, {{{1.8, 0, 0}, {0, -1.8, 0}, {0, 0, -1}}}, 9.1, 0.9961}};
    return m;
}

ModelCase Synapse() {
    ModelCase m;
    m.name = "Synapse";
    m.draw = DrawSynapse;
    m.triangles = 266;
    m.positions = 135;
    m.normals = 135;
    m.texcoords = 151;
    m.records = 151;
    m.positionTexcoordPairs = 151;
    m.pieces = 1;
    m.euler = 2;
    // A designed shape: volume and surface within half a per cent.
    m.volume = 190.81;
    m.volumeTolerance = 0.005;
    m.area = 287.64;
    m.areaTolerance = 0.005;
    m.minP = {-10.6291f, -7.9079f, -9.8093f};
    m.maxP = {9.8067f, 8.8805f, 9.5846f};
    m.minST = {-0.2427f, 0.0027f};
    m.maxST = {0.9984f, 0.9907f};
    m.lastNormal = {-0.0164f, -0.4073f, 0.9132f};
    m.lastTexcoord = {0.5095f, 0.0899f};
    m.rows = {
        {0, V({-0.3313f, 0.7329f, -0.5942f}, {0.165f, 0.7469f}, {-1.2058f, -4.1435f, -2.1809f})},
        {1, V({0.173f, 0.9842f, 0.0366f}, {0.2507f, 0.7334f}, {0.0357f, -5.1377f, -3.6946f})},
        {2, V({-0.0077f, 0.9999f, -0.011f}, {-0.2427f, 0.9907f}, {0.0167f, -5.1702f, -0.0174f})},
        {795, V({0.0009f, -0.997f, -0.0779f}, {0.5119f, 0.0628f}, {1.5859f, 7.797f, 0.0078f})},
        {796, V({0.9432f, -0.1642f, 0.2888f}, {0.5229f, 0.0875f}, {1.8557f, 6.256f, 0.1581f})},
        {797, V({-0.0164f, -0.4073f, 0.9132f}, {0.5095f, 0.0899f}, {1.9357f, 6.2893f, 0.0038f})},
    };
    m.pointRows = {V({0.003f, -1, 0.003f}, {0.7082f, 0.0056f}, {0.0256f, 8.8805f, 0.0398f})};
    // A stored normal turned half a turn about (1, 0, 1) is the outer smooth
    // normal: within 4.1 degrees at every position, the sample rows' included,
    // and within 0.7 degrees of it with x and z stretched by 1.15 wherever
    // the rows do not fix the normal.
    const testsupport::Mat3 halfTurn = {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}};
    testsupport::NormalRule stretched;
    stretched.g = {{{1.15, 0, 0}, {0, 1, 0}, {0, 0, 1.15}}};
    m.relations = {{{}, halfTurn, 4.1}, {stretched, halfTurn, 0.7, 0, true}};
    return m;
}


ModelCase Hair() {
    ModelCase m;
    m.name = "Hair";
    m.draw = DrawHair;
    m.triangles = 1040;
    m.positions = 522;
    m.normals = 522;
    // Mirror partners share theirs, and three loop points on the crown share
    // theirs with the pair beside them.
    m.texcoords = 276;
    m.records = 522;
    m.positionTexcoordPairs = 522;
    m.pieces = 1;
    m.euler = 2;
    // A designed shell: its volume within a few per cent, its surface (over
    // the hair's own by a tenth: the shell is folded a little more over the
    // side of the head) within a quarter.
    m.volume = 26862.2;
    m.volumeTolerance = 0.05;
    m.area = 8391.8;
    m.areaTolerance = 0.25;
    m.minP = {-20.7127f, 5.8264f, -35.7035f};
    m.maxP = {20.5405f, 71.7244f, 14.8212f};
    m.minST = {0.0347f, -1.0238f};
    m.maxST = {0.9844f, 0.9785f};
    m.lastNormal = {0.8988f, -0.0057f, 0.4382f};
    m.lastTexcoord = {0.31f, -0.4711f};
    const MeshVertex v0 = V({0.0987f, 0.9455f, 0.3103f}, {0.5503f, 0.4375f}, {-18.2506f, 53.9189f, -8.2756f});
    const MeshVertex v2 = V({-0.4089f, 0.9115f, -0.044f}, {0.4481f, 0.2747f}, {-17.372f, 48.5633f, -13.7084f});
    m.rows = {
        {0, v0},
        {1, V({-0.2487f, 0.9669f, 0.0566f}, {0.4179f, 0.4054f}, {-17.2117f, 52.8643f, -15.3174f})},
        {2, v2},
        {3, v2},
        {4, V({0.1349f, 0.9853f, -0.1049f}, {0.5165f, 0.3385f}, {-17.9103f, 50.6624f, -10.0692f})},
        {5, v0},
        {1560, V({0.0987f, -0.9455f, 0.3103f}, {0.5503f, 0.4375f}, {18.4472f, 53.9189f, -8.2756f})},
        {1561, V({0.1508f, -0.9863f, -0.0677f}, {0.5165f, 0.3385f}, {18.1069f, 50.6624f, -10.0692f})},
        {1562, V({-0.3739f, -0.9248f, -0.0699f}, {0.4481f, 0.2747f}, {17.5686f, 48.5633f, -13.7084f})},
        {3119, V({0.8988f, -0.0057f, 0.4382f}, {0.31f, -0.4711f}, {5.7999f, 24.6513f, -21.7152f})},
    };
    m.pointRows = {
        V({-0.0439f, 0, -0.999f}, {0.5701f, 0.9785f}, {0.0983f, 71.7244f, -7.2209f}),
        V({-0.1531f, 0.2739f, 0.9495f}, {0.0862f, -1.0238f}, {-7.203f, 5.8264f, -32.9614f}),
        V({-0.1531f, -0.2739f, 0.9495f}, {0.0862f, -1.0238f}, {7.3996f, 5.8264f, -32.9614f}),
        V({0.9985f, 0.0383f, 0.0383f}, {0.9844f, 0.5136f}, {-0.4151f, 56.9217f, 14.8212f}),
        V({-0.9913f, 0, 0.1319f}, {0.0347f, -0.7777f}, {0.0983f, 13.9273f, -35.7035f}),
        V({-0.2478f, -0.1914f, 0.9497f}, {0.6928f, 0.0463f}, {-14.1532f, 39.7148f, -0.4414f}),
    };
    // Outward normals turned by 120 degrees: stored (gz, -gx, -gy).
    m.rule.g = {{{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}};
    m.normalTolerance = 0.0001;
    // The fixed normals agree with this surface's rule at their points
    // to within 9.5 degrees (0.9 to 9.5).
    m.rowPointCosine = 0.985;
    return m;
}

ModelCase HipFeathers() {
    ModelCase m;
    m.name = "HipFeathers";
    m.draw = DrawHipFeathers;
    m.triangles = 624;
    m.positions = 314;
    m.normals = 314;
    m.texcoords = 330;
    m.records = 330;
    m.positionTexcoordPairs = 330;
    m.pieces = 1;
    m.euler = 2;
    // A designed band: volume and surface within a few per cent.
    m.volume = 25935.1;
    m.volumeTolerance = 0.05;
    m.area = 10039.8;
    m.areaTolerance = 0.05;
    m.minP = {-70.9156f, -99.9558f, -33.72f};
    m.maxP = {37.5829f, -40.9409f, 27.401f};
    // The texture's extent follows the band's own course through the projection.
    m.minST = {-0.1065f, 0.1817f};
    m.maxST = {0.9013f, 0.5814f};
    m.stTolerance = 0.02f;
    m.lastNormal = {-0.0669f, 0.8825f, 0.4655f};
    m.lastTexcoord = {0.4674f, 0.5178f};
    const MeshVertex v2 = V({-0.8544f, -0.0973f, 0.5105f}, {0.5034f, 0.4413f}, {-64.9126f, -67.8797f, -2.0857f});
    m.rows = {
        {0, V({-0.8193f, -0.5405f, 0.1911f}, {0.5089f, 0.4466f}, {-56.8975f, -64.7916f, -0.6448f})},
        {1, V({-0.7907f, -0.3775f, 0.4819f}, {0.5124f, 0.4224f}, {-57.9781f, -70.7513f, 0.403f})},
        {2, v2},
        {3, v2},
        {4, V({-0.8943f, -0.4274f, -0.1325f}, {0.4999f, 0.4688f}, {-61.7076f, -60.5058f, -3.2023f})},
        {1869, V({0.2322f, 0.5305f, 0.8152f}, {0.5229f, 0.5207f}, {-31.3008f, -48.9577f, 0.8596f})},
        {1870, V({0.2013f, 0.8651f, 0.4595f}, {0.5152f, 0.528f}, {-32.9324f, -47.9111f, -0.392f})},
        {1871, V({-0.0669f, 0.8825f, 0.4655f}, {0.4674f, 0.5178f}, {-33.6381f, -49.3013f, -9.2523f})},
    };
    m.pointRows = {
        V({-0.4889f, 0.8706f, 0.0552f}, {0.5002f, 0.4571f}, {-70.9156f, -64.9881f, -3.0851f}),
        V({0.9595f, -0.2688f, -0.0846f}, {0.5926f, 0.5573f}, {-24.7584f, -43.5568f, 12.2562f}),
        V({0.398f, -0.0788f, -0.914f}, {0.5765f, 0.578f}, {-26.0625f, -40.9409f, 9.4539f}),
        V({-0.2176f, -0.0098f, 0.976f}, {0.7752f, 0.2057f}, {20.3205f, -99.9558f, 21.0526f}),
        V({-0.0599f, -0.9944f, -0.0873f}, {0.0074f, 0.3046f}, {37.5829f, -66.1144f, -3.905f}),
        V({-0.9843f, -0.1709f, 0.0437f}, {0.2722f, 0.5036f}, {5.2728f, -49.5486f, -33.72f}),
        V({0.8364f, 0.0179f, 0.5479f}, {0.7316f, 0.255f}, {8.6362f, -96.3347f, 27.401f}),
    };
    // The hair's rotation with the frame's first axis stretched.
    m.rule.g = {{{0, 0, 1 / 0.6434}, {-1, 0, 0}, {0, -1, 0}}};
    // The seam ring's point that carries two texture coordinates.
    m.ruleExempt = {{26.9927f, -65.3578f, 3.4014f}};
    m.normalTolerance = 0.0001;
    m.rowPointCosine = 0.3;
    return m;
}

}  // namespace

const std::vector<ModelCase>& ModelCases() {
    static const std::vector<ModelCase> cases = {SkySphere(), Wings(), ChromeObject(), MachineObject(), Synapse(),
                                                 Torus(),     Eyes(),  Body(),         Hair(),          HipFeathers()};
    return cases;
}

}  // namespace testsupport
