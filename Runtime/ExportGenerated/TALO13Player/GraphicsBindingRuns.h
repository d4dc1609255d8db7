#pragma once

#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"

// The Graphics unit's entries come from several sources, one run each, joined in this order
// into the unit's table.
const BindingUnit& GraphicsMeshAndMaterialBindings();  // Mesh, MeshFilter, Renderer, Material, MaterialPropertyBlock, Shader
const BindingUnit& GraphicsTextureBindings();          // Texture, Texture2D, Cubemap, RenderTexture
const BindingUnit& GraphicsDrawingBindings();          // GL, Graphics, Screen, GeometryUtility
const BindingUnit& GraphicsSettingsBindings();         // QualitySettings, RenderSettings, LightmapSettings, LightProbes
const BindingUnit& GraphicsComponentBindings();        // occlusion, SkinnedMeshRenderer, LensFlare, Projector, Skybox, TextMesh
const BindingUnit& GraphicsLegacyParticleBindings();   // particle emitter, animator and renderer, trails, lines
const BindingUnit& GraphicsGUIElementBindings();       // GUI elements, fonts, static batching and their odd entries
