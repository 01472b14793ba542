// Plain-GL references for the render tests, written from what the scenes
// must show and sharing no code with the scenes or the shape kit: their own
// cube, torus and projection, and the fixed lighting set explicitly.
#pragma once

#include <GL/gl.h>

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

// reference_begin for both depth scenes: the projection, the depth test and
// back-face culling on, their lighting, the buffers cleared and the
// modelview moved 100 along -z.
void reference_begin_depth_scene();

// The tumble of both depth scenes' cube, applied to the modelview matrix: x
// by the angle, then y by half of it, then z by 1.2 times it.
void reference_tumble(float angle);
// The cutting plane's square: 20 x 20, `distance` outside the +z face of the
// cube of edge 30, counter-clockwise seen from +z, into the depth buffer
// alone, or with `into_colour` into the colour buffer as well, lit in the
// current material with the normal +z.
void reference_cut_square(float distance = 0.1f, bool into_colour = false);

// The depth comparison's frame up to the end of stage `last`, begun with
// reference_begin_depth_scene (the caller reads it and ends the reference):
// the cube of edge 30 in (0.2, 0.4, 0.6) under the tumble, and the white
// sphere of radius 30 at 50 behind it, turned about y, in that order or the
// sphere first; with `depth_function`, or with the depth test off.
struct DepthCompareDrawing {
    GLenum depth_function = GL_LESS;
    bool depth_test = true;
    bool sphere_first = false;
};
void reference_depth_compare_stages(int last, float angle, const DepthCompareDrawing& drawing);

// The cutting plane's frame up to the end of stage `last`, begun as above:
// the yellow sphere of radius 5 turned about y, the square (while `cut`) under
// the tumble, in that order or the square first; then the cube of edge 30 in
// (0.2, 0.4, 0.6) under the tumble with `cube_depth_function`.
struct CuttingPlaneDrawing {
    float square_distance = 0.1f;
    bool square_into_colour = false;
    GLenum cube_depth_function = GL_LESS;
    bool square_first = false;
};
void reference_cutting_plane_stages(int last, float angle, bool cut, const CuttingPlaneDrawing& drawing);

// The mirror's torus (tube 1 at 2 from its axis) 4 above the floor, turned by
// `spin` about (1, 1, 0), then y, then z, sphere-mapped with `texture`;
// replayed from a list made at the first call in each reference (*list 0):
// GL may split a list's quads into triangles along other diagonals than it
// does for immediate quads, and the sphere map's coordinates are
// interpolated across those triangles.
void reference_mirror_torus(unsigned texture, float spin, unsigned* list);

// The mirror's frame up to the end of stage `last`, under the camera that the
// modelview holds: cleared, the 10 x 10 floor in y = 0 (its image 4 times
// along each side, t along +x, s along -z) into the stencil buffer alone as
// 1; then the torus mirrored through the floor where the stencil is 1 (the
// stencil function), its front faces culled (the mirrored winding); then the
// floor blended over it at 40 % (its alpha); then the real torus. Textured
// with GL_MODULATE, back faces culled.
struct MirrorDrawing {
    GLenum reflection_stencil_function = GL_EQUAL;
    GLenum reflection_cull_face = GL_FRONT;
    float floor_alpha = 0.4f;
};
void reference_mirror_stages(int last, unsigned floor_texture, unsigned environment_texture, float spin,
                             unsigned* torus_list, const MirrorDrawing& drawing = MirrorDrawing());

// The spin angle after `frames` steps of `step` degrees, each sum formed in
// double precision and stored in single precision.
float reference_spin(int frames, double step);
