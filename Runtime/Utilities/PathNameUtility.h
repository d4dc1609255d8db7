#pragma once

#include <string>
#include <vector>

// Path text operations. The engine writes every path with '/' as the only separator; these
// work on the text alone and never touch the file system.

// Exactly one '/' at the seam; an empty part gives the other. Doubled slashes inside
// either part stay.
std::string JoinPath(const std::string& first, const std::string& second);
std::string AppendExtension(const std::string& path, const std::string& extension);
// The text after the last '.' of the last component; empty when it has none.
std::string GetPathExtension(const std::string& path);
std::string RemovePathExtension(const std::string& path);
std::string GetFileNameFromPath(const std::string& path);
std::string GetFolderFromPath(const std::string& path);
void ConvertSeparatorsToForward(std::string& path);
// The platform uses the engine's form.
std::string PlatformFormOfPath(const std::string& path);
// True for the folder itself and anything inside it, letter case ignored.
bool IsPathWithinFolder(const std::string& path, const std::string& folder);
// The key a serialized file is known by: names that differ only in letter case name one
// file, for the persistent manager and for every reader of a container's directory.
std::string FileNameKey(const std::string& name);
// The non-empty pieces between separators, in order.
std::vector<std::string> SplitString(const std::string& text, char separator);
