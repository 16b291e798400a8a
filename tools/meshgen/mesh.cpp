/*
 * Carries out the normal rules and output steps of the mesh header on one Mesh. Normals come in
 * two stages: SetMappedFrameNormals, through AccumulateAngleWeighted, gives each corner a smooth
 * normal from its group's triangles at its position, then FlattenPlanarRegions overwrites the
 * corners lying wholly inside one near-planar region. The override functions write given normals
 * over either stage. Flatten reads the result corner by corner into rounded rows, and generators
 * collect in one function-local list that Registration appends to and Generators reads.
 */
#include "tools/meshgen/mesh.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace tools::meshgen {

// One triple per triangle, in the same order, holding the position numbers of corners 0, 1 and 2.
std::vector<std::array<int, 3>> TriangleIndices(const Mesh& mesh) {
    std::vector<std::array<int, 3>> out;
    out.reserve(mesh.triangles.size());
    for (const Triangle& t : mesh.triangles) out.push_back({t.c[0].position, t.c[1].position, t.c[2].position});
    return out;
}

namespace {

// Sums angle-weighted unit face normals of the triangles of one group at one
// position; positions and face normals are already in the wanted frame, and
// `side` turns the face normals to the side the winding makes the front.
void AccumulateAngleWeighted(Mesh& mesh, const std::vector<Vec3>& mapped, double side) {
    const std::vector<std::array<int, 3>> triangles = TriangleIndices(mesh);
    // Index the triangles by position so each sum touches only its neighbours.
    std::vector<std::vector<int>> at(mapped.size());
    // Triangles are appended in ascending order, so each list is sorted; each position used must
    // be below mapped.size().
    for (int t = 0; t < static_cast<int>(triangles.size()); ++t)
        for (int p : triangles[t]) at[p].push_back(t);
    std::vector<int> around;
    for (Triangle& tri : mesh.triangles)
        for (Corner& corner : tri.c) {
            around.clear();
            // Only triangles of the corner's own group count, so a crease between groups keeps two
            // normals at one position.
            for (int u : at[corner.position])
                if (mesh.triangles[u].group == tri.group) around.push_back(u);
            // The side factor is plus or minus one, so turning the sum before normalising gives
            // the same direction as turning each face normal; a zero sum stays zero.
            corner.normal = Normalize(AngleWeightedNormalSum(mapped, triangles, around, corner.position) * side);
        }
}

}  // namespace

void SetMappedFrameNormals(Mesh& mesh, const Mat3& g) {
    std::vector<Vec3> mapped;
    mapped.reserve(mesh.positions.size());
    for (Vec3 p : mesh.positions) mapped.push_back(g * p);
    AccumulateAngleWeighted(mesh, mapped, Determinant(g) < 0 ? -1.0 : 1.0);
}

void FlattenPlanarRegions(Mesh& mesh, const Mat3& g, double degrees) {
    const double side = Determinant(g) < 0 ? -1.0 : 1.0;
    const size_t n = mesh.triangles.size();
    std::vector<Vec3> face(n), weighted(n);
    for (size_t t = 0; t < n; ++t) {
        const Triangle& tri = mesh.triangles[t];
        Vec3 q0 = g * mesh.positions[tri.c[0].position], q1 = g * mesh.positions[tri.c[1].position],
             q2 = g * mesh.positions[tri.c[2].position];
        weighted[t] = Cross(q1 - q0, q2 - q0) * side;  // length: twice the area
        face[t] = Normalize(weighted[t]);
    }
    // Regions by union over shared edges within a group.
    std::vector<size_t> region(n);
    for (size_t t = 0; t < n; ++t) region[t] = t;
    // Finds the root of a's region, pointing each step at its grandparent as it climbs so that
    // later finds are shorter.
    auto find = [&](size_t a) {
        while (region[a] != a) a = region[a] = region[region[a]];
        return a;
    };
    // A group of one triangle is flat by itself; coplanar neighbours of such
    // groups (the two halves of a planar quad) share their plane's normal too.
    std::map<int, int> groupSize;
    for (const Triangle& tri : mesh.triangles) groupSize[tri.group]++;
    auto joinable = [&](const Triangle& a, const Triangle& b) {
        return a.group == b.group || (groupSize[a.group] == 1 && groupSize[b.group] == 1);
    };
    // A dot product of two unit normals above cos(degrees) means they differ by less than degrees;
    // for 1 degree the limit is about 0.99985.
    const double cosLimit = std::cos(Radians(degrees));
    std::map<std::pair<int, int>, size_t> edgeOwner;
    for (size_t t = 0; t < n; ++t)
        for (int k = 0; k < 3; ++k) {
            int a = mesh.triangles[t].c[k].position, b = mesh.triangles[t].c[(k + 1) % 3].position;
            // A neighbour wound the same way runs the shared edge the other way, so looking up (b,
            // a) finds only earlier triangles whose winding agrees.
            auto other = edgeOwner.find({b, a});
            if (other != edgeOwner.end()) {
                size_t u = other->second;
                if (joinable(mesh.triangles[u], mesh.triangles[t]) && Dot(face[u], face[t]) > cosLimit)
                    region[find(u)] = find(t);
            }
            edgeOwner[{a, b}] = t;
        }
    std::map<size_t, Vec3> regionNormal;
    // Summing unnormalised cross products makes each triangle count by its area.
    for (size_t t = 0; t < n; ++t) regionNormal[find(t)] = regionNormal[find(t)] + weighted[t];
    // Which regions meet at each (position, group).
    std::map<std::pair<int, int>, std::set<size_t>> meeting;
    for (size_t t = 0; t < n; ++t)
        for (const Corner& c : mesh.triangles[t].c) meeting[{c.position, mesh.triangles[t].group}].insert(find(t));
    // A triangle alone in its group is the only one at each of its (position, group) keys, so all
    // three of its corners take its region's normal; corners where regions meet keep the normal
    // they carried.
    for (size_t t = 0; t < n; ++t) {
        Triangle& tri = mesh.triangles[t];
        for (Corner& c : tri.c)
            if (meeting[{c.position, tri.group}].size() == 1) c.normal = Normalize(regionNormal[find(t)]);
    }
}

void OverrideNormal(Mesh& mesh, int position, Vec3 n) {
    for (auto& tri : mesh.triangles)
        for (auto& corner : tri.c)
            if (corner.position == position) corner.normal = n;
}

void OverrideVertexNormal(Mesh& mesh, size_t vertex, Vec3 n) {
    // Vertex v names corner v % 3 of triangle v / 3: vertex 7 is corner 1 of triangle 2.
    const Triangle& named = mesh.triangles[vertex / 3];
    const int group = named.group;
    // Copied before the loop, so the comparison keeps the old value after the named corner itself
    // is overwritten.
    const Vec3 from = named.c[vertex % 3].normal;
    auto same = [&](Vec3 a) {
        return Decimal4(a.x) == Decimal4(from.x) && Decimal4(a.y) == Decimal4(from.y) &&
               Decimal4(a.z) == Decimal4(from.z);
    };
    for (auto& tri : mesh.triangles)
        if (tri.group == group)
            for (auto& corner : tri.c)
                if (same(corner.normal)) corner.normal = n;
}

std::vector<Row> Flatten(const Mesh& mesh) {
    std::vector<Row> rows;
    rows.reserve(mesh.triangles.size() * 3);
    // Three rows per triangle in emission order, each holding normal, s, t and then position,
    // every value through Round4.
    for (const Triangle& tri : mesh.triangles)
        for (const Corner& c : tri.c) {
            Vec3 p = mesh.positions[c.position];
            rows.push_back({Round4(c.normal.x), Round4(c.normal.y), Round4(c.normal.z), Round4(c.s),
                            Round4(c.t), Round4(p.x), Round4(p.y), Round4(p.z)});
        }
    return rows;
}

bool Fail(std::string& failure, std::string why) {
    failure = std::move(why);
    return false;
}

namespace {
// A function-local static is constructed on first use, so Registration objects built during static
// initialisation in other files find it ready.
std::vector<Generator>& Registry() {
    static std::vector<Generator> generators;
    return generators;
}
}  // namespace

Registration::Registration(const char* name, BuildFn build, RefitFn refit) {
    Registry().push_back({name, build, refit});
}

const std::vector<Generator>& Generators() { return Registry(); }

}  // namespace tools::meshgen
