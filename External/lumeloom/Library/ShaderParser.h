#pragma once

#include "External/lumeloom/Library/ParseTree.h"

#include <cstddef>
#include <memory>
#include <string>

class ShaderErrorList;

// The LALR(1) parser of shader text over the generated tables; one parse at a time.
class ShaderParser {
public:
    // 0 success, 1 syntax error or end of input inside a construct, 2 stack exhaustion.
    static int Parse();
    // Adds "Parse error: <text>" at the scanner's line to the list of the parse in progress.
    static int ReportError(const char* text);
};

namespace Lumeloom {

// Renderer kinds that select named sub-programs.
enum RendererKind {
    kRendererOpenGL = 0,
    kRendererD3D9 = 1,
    kRendererD3D11 = 2,
    kRendererPS3 = 3,
    kRendererNull = 4,
    kRendererDropNamed = 5,
    kRendererXbox360 = 6,
    kRendererGLES = 8,
    kRendererFlash = 9,
    kRendererGLESDesktop = 10,
};

// Parses shader text into its tree, or gives null after a syntax error (the error is in the
// list). A returned tree can still come with errors in the list.
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererKind,
                                              ShaderErrorList& errors);

// The name after "Shader" of the most recent parse, kept also when that parse failed.
extern std::string LastParsedShaderName;

}  // namespace Lumeloom
