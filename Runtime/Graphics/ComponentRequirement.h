#pragma once

#include <vector>

// Which component classes a component class needs on the same game object, and which may
// appear more than once there. Built from the class registry on the first query.
class ComponentRequirement {
public:
    // Sorted class ids, empty when the class needs nothing.
    static const std::vector<int>& GetRequiredComponentClasses(int classID);
    // Exact classes only, not their subclasses.
    static bool AllowsMultipleComponents(int classID);
    // Drops the tables, so that the next query builds them from the registry again.
    static void Cleanup();
};
