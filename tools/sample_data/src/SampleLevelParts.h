#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class Camera;
class Light;
class Material;
class SceneFileContents;

// Pieces that the sample folders' levels are built from.

// The global managers that every "mainData" stores (build settings naming `levels`, the
// sample's assemblies, the product's name).
void AddSampleGlobalManagers(SceneFileContents& file, const std::vector<std::string>& levels, const char* productName);
// The level's sky and ambient light; each level file has its own sky.
void AddSampleSky(SceneFileContents& file, int32_t& assetID, const ColorRGBAFloat& ambient);
// The main camera, with the audio listener, clearing to the sky.
Camera& AddSampleCamera(SceneFileContents& file, const Vector3f& position, const Vector3f& angles);
// A real-time light.
Light& AddSampleLight(SceneFileContents& file, const char* name, int type, const Vector3f& position,
                      const Vector3f& angles, const ColorRGBAFloat& color, float intensity);
// A material of the sample's lit shader in the colour; the shader is added with it.
Material* AddSampleLitMaterial(SceneFileContents& file, int32_t& assetID, const char* name,
                               const ColorRGBAFloat& color);
