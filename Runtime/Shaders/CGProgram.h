#pragma once

#include "Runtime/Mono/TextAsset.h"

#include <string>

// A program source kept as a text asset. Only the text asset's fields are stored: the
// source path and its file name are empty after loading until the path is set again.
class CGProgram : public TextAsset {
public:
    CGProgram(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 109; }
    static void RegisterClass();

    void SetProgramPath(const std::string& path);
    const std::string& GetProgramPath() const { return m_ProgramPath; }
    // Looked up by its file name.
    const std::string& GetScriptClassName() const override { return m_ProgramFileName; }

private:
    std::string m_ProgramPath;
    std::string m_ProgramFileName;
};
