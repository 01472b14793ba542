// The shape kit: closed solids centred on the origin of the current modelling
// coordinates, sending normals and vertices only, with counter-clockwise
// front faces seen from outside. Each shape is compiled into a display list
// on its first call with a given size and replayed on later calls.
#pragma once

void solid_cube(double edge);
void solid_sphere(double radius);
// A torus about the z axis: `inner_radius` is the tube's radius,
// `outer_radius` the distance from the axis to the tube's centre line.
void solid_torus(double inner_radius, double outer_radius);
