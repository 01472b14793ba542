// Quads of the cube and the torus, counter-clockwise seen from outside, with
// unit outward normals.
#include "shape_mesh.h"

#include <math.h>

static void push_vertex(std::vector<ShapeVertex>& quads, const double normal[3], const double position[3])
{
    ShapeVertex vertex;
    for (int i = 0; i < 3; ++i) {
        vertex.normal[i] = (float)normal[i];
        vertex.position[i] = (float)position[i];
    }
    quads.push_back(vertex);
}

std::vector<ShapeVertex> cube_quads(double edge)
{
    // Each face: its outward normal n and two tangents u, v with u x v = n.
    static const double faces[6][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    static const double corner_signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    double half = edge / 2;
    std::vector<ShapeVertex> quads;
    for (const auto& face : faces) {
        for (const auto& sign : corner_signs) {
            double position[3];
            for (int i = 0; i < 3; ++i)
                position[i] = half * (face[0][i] + sign[0] * face[1][i] + sign[1] * face[2][i]);
            push_vertex(quads, face[0], position);
        }
    }
    return quads;
}

std::vector<ShapeVertex> torus_quads(double inner_radius, double outer_radius)
{
    const double two_pi = 6.283185307179586;
    std::vector<ShapeVertex> quads;
    // Ring i turns about z by theta; side j turns about the tube by phi.
    // Going round (i, j), (i+1, j), (i+1, j+1), (i, j+1) is counter-clockwise
    // seen from outside the tube.
    for (int i = 0; i < torus_rings; ++i) {
        for (int j = 0; j < torus_sides; ++j) {
            static const int steps[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& step : steps) {
                double theta = two_pi * ((i + step[0]) % torus_rings) / torus_rings;
                double phi = two_pi * ((j + step[1]) % torus_sides) / torus_sides;
                double normal[3] = {cos(phi) * cos(theta), cos(phi) * sin(theta), sin(phi)};
                double ring = outer_radius + inner_radius * cos(phi);
                double position[3] = {ring * cos(theta), ring * sin(theta), inner_radius * sin(phi)};
                push_vertex(quads, normal, position);
            }
        }
    }
    return quads;
}
