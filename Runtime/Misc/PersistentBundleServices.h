#pragma once

#include <string>

// Connects the bundle loaders to the persistent manager: bundle files are registered as
// streams under their names, and a bundle's object is the first file's bundle asset.
class PersistentBundleServices {
public:
    // Fills the file and lookup entries of the loaders' services; the others keep theirs.
    static void Install();
    // Drops every copy of memory files still registered (process shutdown, tests).
    static void ReleaseAll();
};
