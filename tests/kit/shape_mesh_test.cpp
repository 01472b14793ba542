// The kit's polygonal shapes, checked apart from GL: counts, unit outward
// normals, counter-clockwise winding seen from outside, and closed surfaces
// (every edge shared by exactly two quads, run in opposite directions).
#include <math.h>

#include <map>
#include <tuple>

#include "check.h"
#include "shape_mesh.h"

typedef std::tuple<long, long, long> Key;

static Key key_of(const float p[3])
{
    // Positions are rounded so that the same corner made twice compares equal.
    return Key(lround(p[0] * 1000), lround(p[1] * 1000), lround(p[2] * 1000));
}

static void sub(const float a[3], const float b[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = (double)a[i] - b[i];
}

// Checks winding, normals and closure; `outward(v, n)` gives the expected
// outward direction at a vertex into n.
template <typename Outward>
static void check_closed_outward(const char* name, const std::vector<ShapeVertex>& quads, Outward outward)
{
    CHECK_MSG(quads.size() % 4 == 0, "%s: vertex count %d", name, (int)quads.size());
    int bad_normals = 0, bad_winding = 0;
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t q = 0; q + 3 < quads.size(); q += 4) {
        double centre[3] = {0, 0, 0};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k)
                centre[k] += quads[q + i].position[k] / 4;
        for (int i = 0; i < 4; ++i) {
            const ShapeVertex& v = quads[q + i];
            double n[3];
            outward(v, n);
            double length = sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
            double along = (v.normal[0] * n[0] + v.normal[1] * n[1] + v.normal[2] * n[2]) / length;
            if (fabs(length - 1) > 1e-5 || along < 0.9999)
                ++bad_normals;
            edges[std::make_pair(key_of(v.position), key_of(quads[q + (i + 1) % 4].position))] += 1;
        }
        // Counter-clockwise seen from outside: the face's cross product
        // points the way the quad's normals do.
        double a[3], b[3];
        sub(quads[q + 1].position, quads[q].position, a);
        sub(quads[q + 2].position, quads[q].position, b);
        double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const float* n = quads[q].normal;
        if (cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] <= 0)
            ++bad_winding;
    }
    CHECK_MSG(bad_normals == 0, "%s: %d vertices without a unit outward normal", name, bad_normals);
    CHECK_MSG(bad_winding == 0, "%s: %d quads not counter-clockwise from outside", name, bad_winding);
    int open_edges = 0;
    for (const auto& edge : edges) {
        auto reverse = edges.find(std::make_pair(edge.first.second, edge.first.first));
        if (edge.second != 1 || reverse == edges.end() || reverse->second != 1)
            ++open_edges;
    }
    CHECK_MSG(open_edges == 0, "%s: %d edges not shared by exactly two quads", name, open_edges);
}

int main()
{
    std::vector<ShapeVertex> cube = cube_quads(30.0);
    CHECK(cube.size() == 24);
    int on_plus_z = 0;
    for (const ShapeVertex& v : cube) {
        for (int k = 0; k < 3; ++k)
            CHECK(fabs(fabs(v.position[k]) - 15) < 1e-6);
        on_plus_z += v.normal[2] == 1.0f && v.position[2] == 15.0f;
    }
    CHECK(on_plus_z == 4); // the +z face is the square at z = 15 with normal (0, 0, 1)
    check_closed_outward("cube", cube, [](const ShapeVertex& v, double n[3]) {
        // A corner lies on the face its normal points out of: the normal's
        // dot product with the corner is half the edge.
        double on_face = v.normal[0] * v.position[0] + v.normal[1] * v.position[1] + v.normal[2] * v.position[2];
        for (int k = 0; k < 3; ++k)
            n[k] = fabs(on_face - 15) < 1e-5 ? v.normal[k] : 0;
    });

    const double tube = 1.0, ring = 2.0;
    std::vector<ShapeVertex> torus = torus_quads(tube, ring);
    CHECK(torus.size() == (size_t)torus_rings * torus_sides * 4);
    double farthest = 0;
    check_closed_outward("torus", torus, [&](const ShapeVertex& v, double n[3]) {
        // Outward from the tube's centre line at this vertex.
        double rho = sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1]);
        double c[3] = {v.position[0] / rho * ring, v.position[1] / rho * ring, 0};
        double d[3] = {v.position[0] - c[0], v.position[1] - c[1], v.position[2] - c[2]};
        double length = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int k = 0; k < 3; ++k)
            n[k] = d[k] / length;
        farthest = fmax(farthest, sqrt(rho * rho + v.position[2] * v.position[2]));
    });
    CHECK_MSG(fabs(farthest - 3.0) < 1e-5, "torus reaches %g from its centre", farthest);
    return check_finish();
}
