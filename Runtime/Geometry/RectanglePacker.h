#pragma once

#include <utility>
#include <vector>

#include "Runtime/Math/Rect.h"

// Binary-tree packer of rectangles into one larger rectangle (texture atlases). A node has
// no children or two; children are heap nodes owned by their parent, the root is the
// caller's.
class PackNode {
public:
    PackNode* left = nullptr;
    PackNode* right = nullptr;
    Rectf rect;
    bool used = false;

    PackNode() {}
    ~PackNode() { DeleteChildren(); }
    PackNode(const PackNode&) = delete;
    PackNode& operator=(const PackNode&) = delete;

    // The leaf now holding a width x height rectangle at its rect's corner, or null when it
    // does not fit. With alignToFour, split offsets are rounded up to multiples of 4 pixels.
    PackNode* Insert(float width, float height, float padding, bool alignToFour);
    // An empty leaf again; rect is kept.
    void Reset();
    void DeleteChildren();
};

// Orders indices into a list of (width, height) by area, largest first.
struct SortTexturesByArea {
    const std::vector<std::pair<int, int>>& sizes;

    explicit SortTexturesByArea(const std::vector<std::pair<int, int>>& inSizes) : sizes(inSizes) {}
    bool operator()(int a, int b) const { return Area(a) > Area(b); }

private:
    // 32-bit product, wrapping like the stored sizes' arithmetic instead of overflowing.
    int Area(int index) const {
        return static_cast<int>(static_cast<unsigned>(sizes[index].first) * static_cast<unsigned>(sizes[index].second));
    }
};
