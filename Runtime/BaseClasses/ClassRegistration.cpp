#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/PVSVolume.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/ClothRenderer.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloLayer.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Filters/Pipeline.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/LightProbeGroup.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SubstanceArchive.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/WindZone.h"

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
    Object::AddClassRegistration(GameObject::GetClassIDStatic(), GameObject::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Component::GetClassIDStatic(), Component::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Transform::GetClassIDStatic(), Transform::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Behaviour::GetClassIDStatic(), Behaviour::RegisterClass, Behaviour::InitializeClass,
                                 Behaviour::CleanupClass);
    Object::AddClassRegistration(DelayedCallManager::GetClassIDStatic(), DelayedCallManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(TimeManager::GetClassIDStatic(), TimeManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(PhysicsManager::GetClassIDStatic(), PhysicsManager::RegisterClass,
                                 PhysicsManager::InitializeClass, PhysicsManager::CleanupClass);
    Object::AddClassRegistration(PhysicMaterial::GetClassIDStatic(), PhysicMaterial::RegisterClass,
                                 PhysicMaterial::InitializeClass, nullptr);
    Object::AddClassRegistration(Rigidbody::GetClassIDStatic(), Rigidbody::RegisterClass, Rigidbody::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(Collider::GetClassIDStatic(), Collider::RegisterClass, Collider::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(BoxCollider::GetClassIDStatic(), BoxCollider::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(SphereCollider::GetClassIDStatic(), SphereCollider::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(CapsuleCollider::GetClassIDStatic(), CapsuleCollider::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(ConstantForce::GetClassIDStatic(), ConstantForce::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(CharacterController::GetClassIDStatic(), CharacterController::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(MeshCollider::GetClassIDStatic(), MeshCollider::RegisterClass,
                                 MeshCollider::InitializeClass, nullptr);
    Object::AddClassRegistration(RaycastCollider::GetClassIDStatic(), RaycastCollider::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(WheelCollider::GetClassIDStatic(), WheelCollider::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Joint::GetClassIDStatic(), Joint::RegisterClass, Joint::InitializeClass, nullptr);
    Object::AddClassRegistration(HingeJoint::GetClassIDStatic(), HingeJoint::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(FixedJoint::GetClassIDStatic(), FixedJoint::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(SpringJoint::GetClassIDStatic(), SpringJoint::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(CharacterJoint::GetClassIDStatic(), CharacterJoint::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(ConfigurableJoint::GetClassIDStatic(), ConfigurableJoint::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(QualitySettings::GetClassIDStatic(), QualitySettings::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(NotificationManager::GetClassIDStatic(), NotificationManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(PlayerSettings::GetClassIDStatic(), PlayerSettings::RegisterClass,
                                 PlayerSettings::InitializeClass, nullptr);
    Object::AddClassRegistration(BuildSettings::GetClassIDStatic(), BuildSettings::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(NetworkManager::GetClassIDStatic(), NetworkManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(NetworkView::GetClassIDStatic(), NetworkView::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(MasterServerInterface::GetClassIDStatic(), MasterServerInterface::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(ResourceManager::GetClassIDStatic(), ResourceManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(PreloadData::GetClassIDStatic(), PreloadData::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(InputManager::GetClassIDStatic(), InputManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TagManager::GetClassIDStatic(), TagManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(AssetBundle::GetClassIDStatic(), AssetBundle::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(MonoManager::GetClassIDStatic(), MonoManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TextAsset::GetClassIDStatic(), TextAsset::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(MonoScript::GetClassIDStatic(), MonoScript::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(MonoBehaviour::GetClassIDStatic(), MonoBehaviour::RegisterClass,
                                 MonoBehaviour::InitializeClass, nullptr);
    Object::AddClassRegistration(CGProgram::GetClassIDStatic(), CGProgram::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Shader::GetClassIDStatic(), Shader::RegisterClass, Shader::InitializeClass,
                                 Shader::Cleanup);
    Object::AddClassRegistration(Material::GetClassIDStatic(), Material::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(ScriptMapper::GetClassIDStatic(), ScriptMapper::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Texture::GetClassIDStatic(), Texture::RegisterClass, Texture::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(Texture2D::GetClassIDStatic(), Texture2D::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Cubemap::GetClassIDStatic(), Cubemap::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(SubstanceArchive::GetClassIDStatic(), SubstanceArchive::RegisterClass,
                                 SubstanceArchive::InitializeClass, SubstanceArchive::CleanupClass);
    Object::AddClassRegistration(ProceduralMaterial::GetClassIDStatic(), ProceduralMaterial::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(ProceduralTexture::GetClassIDStatic(), ProceduralTexture::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(Texture3D::GetClassIDStatic(), Texture3D::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Mesh::GetClassIDStatic(), Mesh::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(RenderTexture::GetClassIDStatic(), RenderTexture::RegisterClass,
                                 RenderTexture::InitializeClass, nullptr);
    Object::AddClassRegistration(AnimationClip::GetClassIDStatic(), AnimationClip::RegisterClass,
                                 AnimationClip::InitializeClass, nullptr);
    Object::AddClassRegistration(Animation::GetClassIDStatic(), Animation::RegisterClass, Animation::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(AnimationManager::GetClassIDStatic(), AnimationManager::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(Pipeline::GetClassIDStatic(), Pipeline::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Renderer::GetClassIDStatic(), Renderer::RegisterClass, Renderer::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(MeshRenderer::GetClassIDStatic(), MeshRenderer::RegisterClass,
                                 MeshRenderer::InitializeClass, nullptr);
    Object::AddClassRegistration(MeshFilter::GetClassIDStatic(), MeshFilter::RegisterClass, MeshFilter::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(SkinnedMeshRenderer::GetClassIDStatic(), SkinnedMeshRenderer::RegisterClass,
                                 SkinnedMeshRenderer::InitializeClass, nullptr);
    Object::AddClassRegistration(ClothRenderer::GetClassIDStatic(), ClothRenderer::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Cloth::GetClassIDStatic(), Cloth::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(InteractiveCloth::GetClassIDStatic(), InteractiveCloth::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(SkinnedCloth::GetClassIDStatic(), SkinnedCloth::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(LightmapSettings::GetClassIDStatic(), LightmapSettings::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(LightProbeGroup::GetClassIDStatic(), LightProbeGroup::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(AudioManager::GetClassIDStatic(), AudioManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(AudioClip::GetClassIDStatic(), AudioClip::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(AudioBehaviour::GetClassIDStatic(), AudioBehaviour::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(AudioSource::GetClassIDStatic(), AudioSource::RegisterClass,
                                 AudioSource::InitializeClass, nullptr);
    Object::AddClassRegistration(AudioListener::GetClassIDStatic(), AudioListener::RegisterClass,
                                 AudioListener::InitializeClass, nullptr);
    Object::AddClassRegistration(AudioFilter::GetClassIDStatic(), AudioFilter::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(AudioChorusFilter::GetClassIDStatic(), AudioChorusFilter::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(AudioDistortionFilter::GetClassIDStatic(), AudioDistortionFilter::RegisterClass,
                                 nullptr, nullptr);
    Object::AddClassRegistration(AudioEchoFilter::GetClassIDStatic(), AudioEchoFilter::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(AudioHighPassFilter::GetClassIDStatic(), AudioHighPassFilter::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(AudioLowPassFilter::GetClassIDStatic(), AudioLowPassFilter::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(AudioReverbFilter::GetClassIDStatic(), AudioReverbFilter::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(AudioReverbZone::GetClassIDStatic(), AudioReverbZone::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(ParticleSystem::GetClassIDStatic(), ParticleSystem::RegisterClass,
                                 ParticleSystem::InitializeClass, nullptr);
    Object::AddClassRegistration(ParticleSystemRenderer::GetClassIDStatic(), ParticleSystemRenderer::RegisterClass,
                                 ParticleSystemRenderer::InitializeClass, nullptr);
    Object::AddClassRegistration(ParticleEmitter::GetClassIDStatic(), ParticleEmitter::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(EllipsoidParticleEmitter::GetClassIDStatic(), EllipsoidParticleEmitter::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(MeshParticleEmitter::GetClassIDStatic(), MeshParticleEmitter::RegisterClass,
                                 MeshParticleEmitter::InitializeClass, nullptr);
    Object::AddClassRegistration(ParticleAnimator::GetClassIDStatic(), ParticleAnimator::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(ParticleRenderer::GetClassIDStatic(), ParticleRenderer::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(WorldParticleCollider::GetClassIDStatic(), WorldParticleCollider::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(Font::GetClassIDStatic(), Font::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TextMesh::GetClassIDStatic(), TextMesh::RegisterClass, TextMesh::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(GUIElement::GetClassIDStatic(), GUIElement::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(GUILayer::GetClassIDStatic(), GUILayer::RegisterClass, GUILayer::InitializeClass,
                                 GUILayer::CleanupClass);
    Object::AddClassRegistration(GUITexture::GetClassIDStatic(), GUITexture::RegisterClass, nullptr,
                                 GUITexture::CleanupClass);
    Object::AddClassRegistration(GUIText::GetClassIDStatic(), GUIText::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Camera::GetClassIDStatic(), Camera::RegisterClass, Camera::InitializeClass, nullptr);
    Object::AddClassRegistration(Orvex::Scene::GetClassIDStatic(), Orvex::Scene::RegisterClass,
                                 Orvex::Scene::InitializeClass, Orvex::Scene::CleanupClass);
    Object::AddClassRegistration(LODGroup::GetClassIDStatic(), LODGroup::RegisterClass, LODGroup::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(OcclusionPortal::GetClassIDStatic(), OcclusionPortal::RegisterClass, nullptr,
                                 nullptr);
    Object::AddClassRegistration(OcclusionArea::GetClassIDStatic(), OcclusionArea::RegisterClass,
                                 OcclusionArea::InitializeClass, nullptr);
    Object::AddClassRegistration(RenderManager::GetClassIDStatic(), RenderManager::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(RenderSettings::GetClassIDStatic(), RenderSettings::RegisterClass,
                                 RenderSettings::InitializeClass, nullptr);
    Object::AddClassRegistration(Light::GetClassIDStatic(), Light::RegisterClass, Light::InitializeClass, nullptr);
    Object::AddClassRegistration(Skybox::GetClassIDStatic(), Skybox::RegisterClass, nullptr, CleanupImageFilters);
    Object::AddClassRegistration(LightProbes::GetClassIDStatic(), LightProbes::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TerrainData::GetClassIDStatic(), TerrainData::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(TerrainCollider::GetClassIDStatic(), TerrainCollider::RegisterClass,
                                 TerrainCollider::InitializeClass, nullptr);
    Object::AddClassRegistration(NavMesh::GetClassIDStatic(), NavMesh::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(NavMeshLayers::GetClassIDStatic(), NavMeshLayers::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(NavMeshSettings::GetClassIDStatic(), NavMeshSettings::RegisterClass,
                                 NavMeshSettings::InitializeClass, NavMeshSettings::CleanupClass);
    Object::AddClassRegistration(OffMeshLink::GetClassIDStatic(), OffMeshLink::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(NavMeshAgent::GetClassIDStatic(), NavMeshAgent::RegisterClass,
                                 NavMeshAgent::InitializeClass, nullptr);
    Object::AddClassRegistration(WindZone::GetClassIDStatic(), WindZone::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Tree::GetClassIDStatic(), Tree::RegisterClass, Tree::InitializeClass, nullptr);
    Object::AddClassRegistration(LineRenderer::GetClassIDStatic(), LineRenderer::RegisterClass,
                                 LineRenderer::InitializeClass, nullptr);
    Object::AddClassRegistration(TrailRenderer::GetClassIDStatic(), TrailRenderer::RegisterClass,
                                 TrailRenderer::InitializeClass, nullptr);
    Object::AddClassRegistration(Projector::GetClassIDStatic(), Projector::RegisterClass, Projector::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(HaloManager::GetClassIDStatic(), HaloManager::RegisterClass,
                                 HaloManager::InitializeClass, HaloManager::CleanupClass);
    Object::AddClassRegistration(Halo::GetClassIDStatic(), Halo::RegisterClass, Halo::InitializeClass, nullptr);
    Object::AddClassRegistration(HaloLayer::GetClassIDStatic(), HaloLayer::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(Flare::GetClassIDStatic(), Flare::RegisterClass, nullptr, nullptr);
    Object::AddClassRegistration(LensFlare::GetClassIDStatic(), LensFlare::RegisterClass, LensFlare::InitializeClass,
                                 nullptr);
    Object::AddClassRegistration(FlareLayer::GetClassIDStatic(), FlareLayer::RegisterClass,
                                 FlareLayer::InitializeClass, FlareLayer::CleanupClass);
}
