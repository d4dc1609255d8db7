#pragma once

class GameObject;
class Object;

enum PrimitiveType {
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
};

// A new active game object of one of the five basic shapes, or null for another type.
GameObject* CreatePrimitive(int type);
// The built-in mesh of that file name, or null.
Object* GetBuiltinMesh(const char* fileName);
