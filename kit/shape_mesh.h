// Vertex generation for the kit's polygonal shapes, apart from GL so that it
// can be checked without a context. Every four vertices form one quad.
#pragma once

#include <vector>

struct ShapeVertex {
    float normal[3];
    float position[3];
};

std::vector<ShapeVertex> cube_quads(double edge);

const int torus_rings = 15; // around the torus's axis
const int torus_sides = 8;  // around the tube
std::vector<ShapeVertex> torus_quads(double inner_radius, double outer_radius);
