/*
 * Builds the network sample's level in memory and writes it as one "mainData". WriteNetworkGame
 * fills a single SceneFileContents: the global managers, the cube prefab, the network manager that
 * maps a GUID to that prefab, then the scene around them. The asset counter is handed on from step
 * to step, so the order of the calls decides the path ids. A step that fails returns before the
 * file is written, though the folder may already have been made.
 */
#include "SampleData/NetworkGameWriter.h"

#include "SampleData/SampleDataWriter.h"
#include "SampleLevelParts.h"
#include "SampleMeshes.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace {

const int32_t kFirstAssetID = 200;
const int32_t kPrefabPathID = -1;
// Reliable delta compressed.
const int kSynchronizeReliably = 1;

// Stored active (a copy keeps its original's state) and far below the field, so that the
// prefab itself is never seen.
bool AddCubePrefab(SceneFileContents& file, int32_t& assetID, GameObject*& prefab, std::string& error) {
    Material* green = AddSampleLitMaterial(file, assetID, "Net Cube", ColorRGBAFloat(0.2f, 0.9f, 0.3f));
    Mesh* cube = file.Add(MakeCubeMesh(), assetID++);
    prefab = CreateFlaggedGameObject(kNetworkCubePrefab, true, 0, "Transform", "MeshFilter", "MeshRenderer",
                                     "NetworkView", static_cast<char*>(nullptr));
    // Loading a level gives its objects of path ids 1 to the highest new instance ids, and the
    // network manager, read before the level, keeps the prefab's id from then: only a path id
    // outside that range is the same before and after.
    file.Add(prefab, kPrefabPathID);
    // This covers just the components named at creation; the script joins the object afterwards,
    // through AddScript below.
    for (int i = 0; i < prefab->GetComponentCount(); ++i) file.AddNext(prefab->GetComponentAtIndex(i));
    Transform& transform = ComponentOf<Transform>(*prefab);
    transform.SetLocalPosition(Vector3f(0, -500, 0));
    transform.SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
    ComponentOf<MeshFilter>(*prefab).SetSharedMesh(PPtr<Mesh>(cube));
    ComponentOf<MeshRenderer>(*prefab).SetMaterial(PPtr<Material>(green), 0);
    NetworkView& view = ComponentOf<NetworkView>(*prefab);
    view.SetStateSynchronization(kSynchronizeReliably);
    // The view watches the transform of its own game object, so the cube's movement is what it
    // synchronizes.
    view.SetObserved(&transform);
    return file.AddScript(*prefab, kNetworkCubeClass, kSampleScriptAssembly, assetID++, error);
}

}  // namespace

void AddNetworkPrefabs(SceneFileContents& file, const std::vector<std::pair<GUID, GameObject*> >& prefabs) {
    const GlobalManagerTable& table = GetGlobalManagerTable();
    // The table turns the manager's slot into the class to create. Reset comes before the map is
    // set, so that the defaults cannot replace it.
    Object* made =
        Object::CreateByClassID(table.classIDs[kNetworkManager], 0, kMemBaseObject, kCreateObjectDefault);
    made->Reset();
    NetworkManager* manager = static_cast<NetworkManager*>(made);
    NetworkManager::AssetToPrefab map;
    // If a GUID is listed twice, the later prefab replaces the earlier one.
    for (const auto& prefab : prefabs) map[prefab.first] = PPtr<GameObject>(prefab.second);
    manager->SetAssetToPrefab(map);
    // Global managers are stored at their slot + 1, the same rule the other sample managers
    // follow.
    file.Add(manager, kNetworkManager + 1);
}

bool WriteNetworkGame(const std::string& folder, std::string& error) {
    if (!CreateFolderRecursive(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    SceneFileContents file;
    AddSampleGlobalManagers(file, {"Assets/NetField.orvex"}, "Orvex Network Sample");
    int32_t assetID = kFirstAssetID;
    GameObject* prefab = nullptr;
    if (!AddCubePrefab(file, assetID, prefab, error)) return false;
    // The prefab pointer is null until AddCubePrefab has succeeded, so the network manager can
    // only be filled after it.
    AddNetworkPrefabs(file, {{kNetworkCubeGUID, prefab}});
    AddSampleSky(file, assetID, ColorRGBAFloat(0.3f, 0.3f, 0.35f));
    AddSampleCamera(file, Vector3f(0, 3, -12), Vector3f(10, 0, 0));
    Light& sun = AddSampleLight(file, "Directional Light", Light::kDirectional, Vector3f(0, 8, 0),
                                Vector3f(50, -30, 0), ColorRGBAFloat(1.0f, 1.0f, 1.0f), 0.8f);
    sun.SetShadows(0);
    GameObject* game = file.AddGameObject("Game", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (!file.AddScript(*game, kNetworkGameClass, kSampleScriptAssembly, assetID++, error)) return false;
    const std::string path = JoinPath(folder, "mainData");
    if (!file.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
