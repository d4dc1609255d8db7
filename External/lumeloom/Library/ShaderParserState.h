#pragma once

#include "External/lumeloom/Library/ParseTree.h"

#include <memory>
#include <string>

class ShaderErrorList;
struct ParserVector4;

// What the grammar's actions build on during one parse: the root, the state stack, the
// program slots and the records still open. Process-wide, one parse at a time.
namespace Lumeloom {
namespace ParserState {

// The parse entry's set-up and tear-down around one parse.
void Begin(int rendererKind, ShaderErrorList& errors);
std::unique_ptr<ParserShader> End();

ShaderErrorList& Errors();
// Takes a scanned text out of its parser-owned holder, leaving null behind.
std::string TakeText(std::string*& text);
std::string UpperCase(const std::string& text);
// Toward zero, held to the 32-bit range (NaN gives 0).
int TruncateToInt(float value);
int PropertyID(const std::string& name);

ParserShader& Shader();
void BeginShader(const std::string& name);
void SetFallback(const std::string& name);
void AddDependency(const std::string& name, const std::string& value);

void AddVectorProperty(const std::string& name, const std::string& description, int kind, const ParserVector4& value);
void AddFloatProperty(const std::string& name, const std::string& description, float value);
void AddRangeProperty(const std::string& name, const std::string& description, float value, float minimum,
                      float maximum);
void BeginTextureProperty(const std::string& name, const std::string& description, int dimension,
                          const std::string& defaultTexture);
ParserProperty& PendingTexture();
void EndTextureProperty();

ParserShaderState& State();
void PushState();
void PopState();
void SetBlend(int source, int destination, int sourceAlpha, int destinationAlpha);

ParserTagMap& TagBlock();
void SetTag(const std::string& key, const std::string& value);
// Adds the tag block's keys that the target lacks; keys already there keep their value.
void MergeTags(ParserTagMap& target);

ParserChannels& Channels();
void ApplyChannels();

void BeginSubShader();
void EndSubShader();
void BeginPass();
void EndPass();
void AddUsePass(const std::string& name);
void BeginGrabPass();
ParserGrabPass& PendingGrabPass();
void EndGrabPass();

void BeginTextureStage(const std::string& textureName);
ParserTextureStage& Stage();
void EndTextureStage();
unsigned CombinerWord(int scale, int first, int operation, int second);

void BeginProgram(const std::string& kind);
void EndProgram();
void BeginSubProgram(const std::string& name, bool named);
void EndSubProgram();
// The sub-program being read, or null while a sub-program for another renderer is skipped.
ParserSubProgram* SubProgram();
// True when a sub-program of that name is used on the renderer kind.
bool SubProgramMatchesRenderer(const std::string& name, int rendererKind);
ShaderKeywordSet& KeywordBlock();
void AddKeyword(const std::string& name);
void BindSubProgramChannel(const std::string& sourceName, int target);
void AddVectorParam(const std::string& name, float index, int componentCount);
void AddMatrixParam(const std::string& name, float index, float rowCount);
// Without a unit of its own, the unit is the number of texture parameters so far.
void AddTextureParam(const std::string& name, bool hasUnit, float unit, int dimension);
void AddConstantBuffer(const std::string& name, float size);
void AddBufferBinding(const std::string& name, float index);

}  // namespace ParserState
}  // namespace Lumeloom
