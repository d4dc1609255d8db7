#pragma once

#include <cstddef>
#include <string>

class ShaderErrorList;

// The scanner of shader text: one scan at a time, process-wide, on the shader-loading thread.
// The parser pulls tokens through the generated scanner; Next serves tests and tools.
class ShaderLexer {
public:
    // Copies the text (it need not be terminated), starts at line 1 in the main state.
    static void SetInput(const char* text, size_t length);
    static void ReleaseInput();

    static int GetLine();
    // Where "#warning" and "#error" texts and scan errors go; may be null between parses.
    static void SetErrorList(ShaderErrorList* errors);
    static ShaderErrorList* GetErrorList();

    struct Token {
        int kind = 0;  // 0 at the end of the input
        int intValue = 0;
        float floatValue = 0.0f;
        std::string text;
    };
    // The next token of the current input; the end token repeats once reached.
    static Token Next();
};
