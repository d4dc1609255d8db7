#pragma once

class ScriptMapper;

// The shaders with which cameras render their depth and depth-normals textures:
// "Hidden/Camera-DepthTexture" writes depth only, "Hidden/Camera-DepthNormalTexture" the
// view-space normal (xy, stereographic) and the linear depth over the far plane (zw, 16 bits).
// Both draw objects whose shader's first sub-shader is tagged RenderType "Opaque".
const char* GetCameraDepthShaderText();
const char* GetCameraDepthNormalShaderText();

// Adds both to the mapper as hidden engine shaders unless it already maps their names.
void AddBuiltinDepthShaders(ScriptMapper& mapper);
