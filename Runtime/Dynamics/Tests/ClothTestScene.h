#pragma once

// Cloth components on the physics manager's scenes, with meshes made here and the error
// reports caught.
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>
#include <vector>

inline std::vector<std::string>& ClothReports() {
    static std::vector<std::string> reports;
    return reports;
}

// The vertices, normals, texture coordinates and triangles of a mesh under test.
struct ClothMeshSpec {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv;
    std::vector<uint32_t> triangles;

    // An n x n grid of spacing 0.1 in the x-z plane, facing up.
    static ClothMeshSpec Grid(int n) {
        ClothMeshSpec spec;
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) {
                spec.positions.push_back(Vector3f(0.1f * x, 0, 0.1f * z));
                spec.normals.push_back(Vector3f(0, 1, 0));
                spec.uv.push_back(Vector2f(float(x) / float(n - 1), float(z) / float(n - 1)));
            }
        }
        for (int z = 0; z + 1 < n; ++z) {
            for (int x = 0; x + 1 < n; ++x) {
                uint32_t a = uint32_t(z * n + x), b = a + 1, c = a + uint32_t(n), d = c + 1;
                spec.triangles.insert(spec.triangles.end(), {a, c, b, b, c, d});
            }
        }
        return spec;
    }
};

class ClothSceneTest : public PhysicsSceneTest {
protected:
    explicit ClothSceneTest(bool recording = false) : PhysicsSceneTest(recording) {
        ClothReports().clear();
        SetLogMessageCallback([](const std::string& message, const std::string&, int) { ClothReports().push_back(message); });
    }
    ~ClothSceneTest() override {
        SetLogMessageCallback(nullptr);
        for (InstanceID id : gameObjects) {
            if (::Object* gameObject = ::Object::LookupObjectById(id)) DestroyObjectWithChecks(gameObject);
        }
        gameObjects.clear();
        for (Mesh* mesh : meshes) DeleteObjectNow(mesh);
    }

    Mesh& MakeMesh(const ClothMeshSpec& spec) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        meshes.push_back(mesh);
        mesh->SetVertices(spec.positions.data(), int(spec.positions.size()));
        if (!spec.normals.empty()) mesh->SetNormals(spec.normals.data(), int(spec.normals.size()));
        if (!spec.uv.empty()) mesh->SetUv(0, spec.uv.data(), int(spec.uv.size()));
        mesh->SetSubMeshIndices(spec.triangles.data(), int(spec.triangles.size()), 0, kIndicesRebuildCollision);
        return *mesh;
    }

    // An interactive cloth of the mesh on a new object, awake as after loading.
    InteractiveCloth& MakeCloth(Mesh& mesh, const Vector3f& position = Vector3f(0, 0, 0), float tearFactor = 0) {
        GameObject& object = MakeObject("cloth", position);
        InteractiveCloth& cloth = Add<InteractiveCloth>(object);
        cloth.SetTearFactor(tearFactor);
        cloth.SetMesh(&mesh);
        return cloth;
    }

    bool Reported(const std::string& text) const {
        for (const std::string& report : ClothReports()) {
            if (report.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Fixed steps as the player loop runs them: the behaviours, then the physics.
    void ClothSteps(int count) {
        for (int i = 0; i < count; ++i) {
            GetFixedBehaviourManager().Update();
            Physics().FixedUpdate();
        }
    }

    std::vector<Mesh*> meshes;
};
