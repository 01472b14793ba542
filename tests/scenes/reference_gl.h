// Plain-GL references for the render tests, written from what the scenes
// must show and sharing no code with the scenes or the shape kit: their own
// cube, torus and projection, and the fixed lighting set explicitly.
#pragma once

#include "frame.h"

// A reference is drawn between these two, in a GL context of its own: fresh
// for each reference, on an off-screen buffer with the scene's colour, depth
// and stencil bits and size (reference_context.cpp), so that no state the
// scene set and nothing in the scene's buffers takes part. reference_end
// makes the scene's context current again; a reference reads its frame
// before that. Objects such as textures and lists live no longer than one
// reference.
void reference_begin();
void reference_end();

// The 800 x 600 viewport and a perspective projection of 54 degrees vertical
// field of view, near plane 1 and far plane 1000, as a matrix of its own.
void reference_projection(double width, double height);
// The projection matrix that reference_projection loads, column-major.
void reference_projection_matrix(double width, double height, double m[16]);

// Light 0 white and directional along -z, global ambient 0.2, the material's
// ambient and diffuse set to `colour` (alpha 1), no specular: the lighting of
// both depth scenes, without colour material.
void reference_lighting();
void reference_material(float r, float g, float b);

// An axis-aligned cube of edge `edge` centred on the origin, six quads with
// flat outward normals, counter-clockwise seen from outside.
void reference_cube(double edge);
// A GLU sphere of 16 slices and 16 stacks with smooth outward normals.
void reference_sphere(double radius);
// A torus about the z axis: 15 rings around the axis, 8 sides around the
// tube, quads counter-clockwise seen from outside, unit normals.
void reference_torus(double tube_radius, double centre_radius);

// The spin angle after `frames` steps of `step` degrees, each sum formed in
// double precision and stored in single precision.
float reference_spin(int frames, double step);
