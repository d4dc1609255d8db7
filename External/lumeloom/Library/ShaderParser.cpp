/*
 * Wraps one parse in the set-up and tear-down of the process-wide scanner and parser state, so two
 * parses must not overlap.
 */
#include "External/lumeloom/Library/ShaderParser.h"

#include "External/lumeloom/Library/ShaderLexer.h"
#include "External/lumeloom/Library/ShaderParserState.h"
#include "Runtime/Shaders/ShaderErrorList.h"

namespace Lumeloom {

std::string LastParsedShaderName;

std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererKind,
                                              ShaderErrorList& errors) {
    ParserState::Begin(rendererKind, errors);
    LastParsedShaderName.clear();
    ShaderLexer::SetErrorList(&errors);
    ShaderLexer::SetInput(text, length);
    int result = ShaderParser::Parse();
    ShaderLexer::ReleaseInput();
    ShaderLexer::SetErrorList(nullptr);
    // End runs before the result is tested, so a failed parse also empties the shared state; a
    // nonzero result then drops the partial tree.
    std::unique_ptr<ParserShader> shader = ParserState::End();
    if (result != 0) {
        shader.reset();
    }
    return shader;
}

}  // namespace Lumeloom

int ShaderParser::ReportError(const char* text) {
    ShaderErrorList* errors = ShaderLexer::GetErrorList();
    // The list is null outside a parse, and the message is then dropped.
    if (errors != nullptr) {
        errors->Add(std::string("Parse error: ") + text, ShaderLexer::GetLine(), false, false);
    }
    return 0;
}
