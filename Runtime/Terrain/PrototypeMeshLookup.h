#pragma once

class GameObject;
class Mesh;

// The mesh of a prototype object's mesh filter, for detail and tree prototypes; null without
// a filter or a mesh. Tests may install their own lookup; null restores the filter's.
typedef Mesh* (*PrototypeMeshLookup)(GameObject& gameObject);
void SetPrototypeMeshLookup(PrototypeMeshLookup lookup);
Mesh* FindPrototypeMesh(GameObject& gameObject);
