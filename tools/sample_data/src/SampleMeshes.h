#pragma once

class Mesh;

// The sample level's meshes, made at run time with positions, normals and one uv set:
// a plane of the given side on y = 0 facing up, a unit cube and a sphere of radius 0.5,
// both around the origin.
Mesh* MakePlaneMesh(float side);
Mesh* MakeCubeMesh();
Mesh* MakeSphereMesh(int longitudes, int latitudes);
