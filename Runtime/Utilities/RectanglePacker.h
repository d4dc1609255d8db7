#pragma once

#include "Runtime/Math/Rect.h"

#include <vector>

// Places rectangles into one free area by splitting it, node by node, into two: the
// placed part and what is left beside or above it.
class RectanglePacker {
public:
    void Reset(const Rectf& area);
    // The rectangle placed for width x height (its size is the node's), or false when it
    // does not fit. alignTo4 rounds the split positions up to multiples of 4.
    bool Insert(float width, float height, float padding, bool alignTo4, Rectf& placed);

private:
    struct Node {
        Rectf rect;
        int children[2] = {-1, -1};
        bool occupied = false;
    };
    int Insert(int node, float width, float height, float padding, bool alignTo4);
    int AddNode(const Rectf& rect);

    std::vector<Node> m_Nodes;
};
