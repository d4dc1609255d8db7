#pragma once

class GameObject;
class Mesh;

// The mesh of a prototype object's mesh filter, for detail and tree prototypes. The mesh
// filter component installs the lookup; null without one, without a filter or a mesh.
typedef Mesh* (*PrototypeMeshLookup)(GameObject& gameObject);
void SetPrototypeMeshLookup(PrototypeMeshLookup lookup);
Mesh* FindPrototypeMesh(GameObject& gameObject);
