/*
 * Registers CGProgram beneath TextAsset and keeps a program's path together with the file name
 * derived from it.
 */
#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/Utilities/PathNameUtility.h"

void CGProgram::RegisterClass() { RegisterClassOf<CGProgram>(TextAsset::GetClassIDStatic(), "CGProgram", false); }

void CGProgram::SetProgramPath(const std::string& path) {
    m_ProgramPath = path;
    m_ProgramFileName = GetFileNameFromPath(path);
}
