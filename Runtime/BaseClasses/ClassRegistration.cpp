#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/CGProgram.h"

namespace {

// A stand-in of a class that is not built yet: an object of the real base that answers
// the class's id. Delete its line from the list below when the class itself is built.
template <int ID, class Base>
class ClassStub : public Base {
public:
    ClassStub(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    int GetClassID() const override { return ID; }
    static int GetClassIDStatic() { return ID; }
};

// The C++ base of the texture classes that are not built yet, so that the texture walks may
// treat every object of a class derived from Texture as one.
class UnbuiltTexture : public Texture {
public:
    UnbuiltTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(Image*, int) const override { return false; }
    int GetDataWidth() const override { return 0; }
    int GetDataHeight() const override { return 0; }
    bool HasMipMap() const override { return false; }
    void UnloadFromGfxDevice(bool) override {}
};

// class id, name, registered base id, abstract, nearest base built in C++
#define ORVEX_CLASS_STUBS(STUB) \
    STUB(1, GameObject, 18, false, EditorExtension) \
    STUB(2, Component, 18, false, EditorExtension) \
    STUB(4, Transform, 2, false, EditorExtension) \
    STUB(8, Behaviour, 2, true, EditorExtension) \
    STUB(11, AudioManager, 6, false, GlobalGameManager) \
    STUB(12, ParticleAnimator, 2, false, EditorExtension) \
    STUB(15, EllipsoidParticleEmitter, 88, false, EditorExtension) \
    STUB(17, Pipeline, 2, false, EditorExtension) \
    STUB(20, Camera, 8, false, EditorExtension) \
    STUB(21, Material, 130, false, NamedObject) \
    STUB(23, MeshRenderer, 25, false, EditorExtension) \
    STUB(25, Renderer, 2, true, EditorExtension) \
    STUB(26, ParticleRenderer, 25, false, EditorExtension) \
    STUB(28, Texture2D, 27, false, UnbuiltTexture) \
    STUB(29, Scene, 3, false, LevelGameManager) \
    STUB(30, RenderManager, 6, false, GlobalGameManager) \
    STUB(33, MeshFilter, 2, false, EditorExtension) \
    STUB(41, OcclusionPortal, 2, false, EditorExtension) \
    STUB(43, Mesh, 130, false, NamedObject) \
    STUB(45, Skybox, 8, false, EditorExtension) \
    STUB(48, Shader, 49, false, NamedObject) \
    STUB(54, Rigidbody, 2, false, EditorExtension) \
    STUB(55, PhysicsManager, 6, false, GlobalGameManager) \
    STUB(56, Collider, 2, true, EditorExtension) \
    STUB(57, Joint, 2, true, EditorExtension) \
    STUB(59, HingeJoint, 57, false, EditorExtension) \
    STUB(64, MeshCollider, 56, false, EditorExtension) \
    STUB(65, BoxCollider, 56, false, EditorExtension) \
    STUB(71, AnimationManager, 6, false, GlobalGameManager) \
    STUB(74, AnimationClip, 130, false, NamedObject) \
    STUB(75, ConstantForce, 8, false, EditorExtension) \
    STUB(76, WorldParticleCollider, 2, false, EditorExtension) \
    STUB(81, AudioListener, 180, false, EditorExtension) \
    STUB(82, AudioSource, 180, false, EditorExtension) \
    STUB(83, AudioClip, 130, false, NamedObject) \
    STUB(84, RenderTexture, 27, false, UnbuiltTexture) \
    STUB(87, MeshParticleEmitter, 88, false, EditorExtension) \
    STUB(88, ParticleEmitter, 2, true, EditorExtension) \
    STUB(89, Cubemap, 28, false, UnbuiltTexture) \
    STUB(92, GUILayer, 8, false, EditorExtension) \
    STUB(94, ScriptMapper, 6, false, GlobalGameManager) \
    STUB(96, TrailRenderer, 25, false, EditorExtension) \
    STUB(98, DelayedCallManager, 6, false, GlobalGameManager) \
    STUB(102, TextMesh, 2, false, EditorExtension) \
    STUB(104, RenderSettings, 3, false, LevelGameManager) \
    STUB(108, Light, 8, false, EditorExtension) \
    STUB(111, Animation, 8, false, EditorExtension) \
    STUB(114, MonoBehaviour, 8, false, EditorExtension) \
    STUB(117, Texture3D, 28, false, UnbuiltTexture) \
    STUB(119, Projector, 8, false, EditorExtension) \
    STUB(120, LineRenderer, 25, false, EditorExtension) \
    STUB(121, Flare, 130, false, NamedObject) \
    STUB(122, Halo, 8, false, EditorExtension) \
    STUB(123, LensFlare, 8, false, EditorExtension) \
    STUB(124, FlareLayer, 8, false, EditorExtension) \
    STUB(125, HaloLayer, 8, false, EditorExtension) \
    STUB(126, NavMeshLayers, 6, false, GlobalGameManager) \
    STUB(127, HaloManager, 3, false, LevelGameManager) \
    STUB(128, Font, 130, false, NamedObject) \
    STUB(131, GUITexture, 133, false, EditorExtension) \
    STUB(132, GUIText, 133, false, EditorExtension) \
    STUB(133, GUIElement, 8, true, EditorExtension) \
    STUB(134, PhysicMaterial, 130, false, NamedObject) \
    STUB(135, SphereCollider, 56, false, EditorExtension) \
    STUB(136, CapsuleCollider, 56, false, EditorExtension) \
    STUB(137, SkinnedMeshRenderer, 25, false, EditorExtension) \
    STUB(138, FixedJoint, 57, false, EditorExtension) \
    STUB(140, RaycastCollider, 56, false, EditorExtension) \
    STUB(143, CharacterController, 56, false, EditorExtension) \
    STUB(144, CharacterJoint, 57, false, EditorExtension) \
    STUB(145, SpringJoint, 57, false, EditorExtension) \
    STUB(146, WheelCollider, 56, false, EditorExtension) \
    STUB(148, NetworkView, 8, false, EditorExtension) \
    STUB(149, NetworkManager, 6, false, GlobalGameManager) \
    STUB(153, ConfigurableJoint, 57, false, EditorExtension) \
    STUB(154, TerrainCollider, 56, false, EditorExtension) \
    STUB(155, MasterServerInterface, 6, false, GlobalGameManager) \
    STUB(156, TerrainData, 130, false, NamedObject) \
    STUB(157, LightmapSettings, 3, false, LevelGameManager) \
    STUB(160, InteractiveCloth, 183, false, EditorExtension) \
    STUB(161, ClothRenderer, 25, false, EditorExtension) \
    STUB(163, SkinnedCloth, 183, false, EditorExtension) \
    STUB(164, AudioReverbFilter, 181, false, EditorExtension) \
    STUB(165, AudioHighPassFilter, 181, false, EditorExtension) \
    STUB(166, AudioChorusFilter, 181, false, EditorExtension) \
    STUB(167, AudioReverbZone, 8, false, EditorExtension) \
    STUB(168, AudioEchoFilter, 181, false, EditorExtension) \
    STUB(169, AudioLowPassFilter, 181, false, EditorExtension) \
    STUB(170, AudioDistortionFilter, 181, false, EditorExtension) \
    STUB(180, AudioBehaviour, 8, true, EditorExtension) \
    STUB(181, AudioFilter, 8, true, EditorExtension) \
    STUB(182, WindZone, 8, false, EditorExtension) \
    STUB(183, Cloth, 8, true, EditorExtension) \
    STUB(184, SubstanceArchive, 130, false, NamedObject) \
    STUB(185, ProceduralMaterial, 21, false, NamedObject) \
    STUB(186, ProceduralTexture, 27, false, UnbuiltTexture) \
    STUB(191, OffMeshLink, 2, false, EditorExtension) \
    STUB(192, OcclusionArea, 2, false, EditorExtension) \
    STUB(193, Tree, 2, false, EditorExtension) \
    STUB(194, NavMesh, 130, false, NamedObject) \
    STUB(195, NavMeshAgent, 8, false, EditorExtension) \
    STUB(196, NavMeshSettings, 3, false, LevelGameManager) \
    STUB(197, LightProbes, 130, false, NamedObject) \
    STUB(198, ParticleSystem, 2, false, EditorExtension) \
    STUB(199, ParticleSystemRenderer, 25, false, EditorExtension) \
    STUB(205, LODGroup, 2, false, EditorExtension) \
    STUB(220, LightProbeGroup, 2, false, EditorExtension)

#define ORVEX_STUB_REGISTER(id, name, baseID, isAbstract, RealBase)                                        \
    void Register##name() {                                                                               \
        typedef ClassStub<id, RealBase> Stub;                                                             \
        Object::RegisterBaseClassFirst(baseID);                                                           \
        Object::RegisterClass(id, baseID, #name, static_cast<int>(sizeof(Stub)),                          \
                              isAbstract ? ProduceNothing : ProduceObject<Stub>, isAbstract);             \
    }
ORVEX_CLASS_STUBS(ORVEX_STUB_REGISTER)
#undef ORVEX_STUB_REGISTER

}  // namespace

void RegisterAllClasses() {
    RegisterMaximumClassID(kMaximumClassID);
    Object::AddClassRegistration(Object::GetClassIDStatic(), Object::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(GameManager::GetClassIDStatic(), GameManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(GlobalGameManager::GetClassIDStatic(), GlobalGameManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(LevelGameManager::GetClassIDStatic(), LevelGameManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(EditorExtension::GetClassIDStatic(), EditorExtension::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(NamedObject::GetClassIDStatic(), NamedObject::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TimeManager::GetClassIDStatic(), TimeManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(QualitySettings::GetClassIDStatic(), QualitySettings::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(NotificationManager::GetClassIDStatic(), NotificationManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(PlayerSettings::GetClassIDStatic(), PlayerSettings::RegisterClass,
                                 PlayerSettings::InitializeClass, nullptr);
    Object::AddClassRegistration(BuildSettings::GetClassIDStatic(), BuildSettings::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(ResourceManager::GetClassIDStatic(), ResourceManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(PreloadData::GetClassIDStatic(), PreloadData::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(InputManager::GetClassIDStatic(), InputManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TagManager::GetClassIDStatic(), TagManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(AssetBundle::GetClassIDStatic(), AssetBundle::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(MonoManager::GetClassIDStatic(), MonoManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TextAsset::GetClassIDStatic(), TextAsset::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(MonoScript::GetClassIDStatic(), MonoScript::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(CGProgram::GetClassIDStatic(), CGProgram::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Texture::GetClassIDStatic(), Texture::RegisterClass, Texture::InitializeClass,
                                 nullptr);
#define ORVEX_STUB_ADD(id, name, baseID, isAbstract, RealBase) \
    Object::AddClassRegistration(id, Register##name, nullptr, nullptr);
    ORVEX_CLASS_STUBS(ORVEX_STUB_ADD)
#undef ORVEX_STUB_ADD
}
