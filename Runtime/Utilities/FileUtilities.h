#pragma once

#include "Runtime/Utilities/File.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

// The engine's current directory, against which every relative path is resolved. Set
// during start-up, before other threads exist.
void SetCurrentDirectory(const std::string& path);
std::string GetCurrentDirectory();

bool IsAbsolutePath(const std::string& path);
// An absolute path unchanged, else joined to the current directory.
std::string MakeAbsolutePath(const std::string& path);
// MakeAbsolutePath in lexical normal form: no empty, "." or ".." parts and no trailing
// slash, so that two spellings of one place compare equal. Links are not followed.
std::string NormalizedAbsolutePath(const std::string& path);

// Every function below resolves its path with MakeAbsolutePath first.

// A stream in the mode of `FileOpenMode` (any other value reads), or null. A folder is
// never opened as a file.
FILE* OpenFileWithMode(const std::string& path, int mode);
// -1 when the file cannot be opened or measured: never taken for an empty file.
int64_t GetFileLength(const std::string& path);
// False without reading when the file is shorter than `length`.
bool ReadFileToBuffer(const std::string& path, void* buffer, size_t length);
// After a short read the text is emptied and the result is false.
bool ReadWholeFileToString(std::string& text, const std::string& path);
bool WriteBufferToFile(const void* data, size_t length, const std::string& path);

bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// Parents are not created; an existing folder counts as success, a file in the way as
// failure.
bool CreateFolder(const std::string& path);
// Creates the missing parents first.
bool CreateFolderRecursive(const std::string& path);
bool DeleteRecursively(const std::string& path);
// This platform has no file locks another process could hold.
bool IsFileLocked(const std::string& path);
// Inserts the joined (absolute) path of every entry except ".", ".." and the names that
// IsHiddenOrTemporaryFileName rejects.
bool ListFolder(const std::string& path, std::set<std::string>& entries);
// Empty, dot files, "cvs" in any case, "~" backups and ".tmp" files in any case.
bool IsHiddenOrTemporaryFileName(const char* name, size_t length);
