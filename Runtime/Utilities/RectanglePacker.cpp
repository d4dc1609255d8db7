#include "Runtime/Utilities/RectanglePacker.h"

#include <algorithm>

namespace {

float SplitOffset(float size, bool alignTo4) {
    int offset = static_cast<int>(size);
    if (alignTo4) {
        offset = (offset + 3) & ~3;
    }
    return static_cast<float>(offset);
}

}  // namespace

void RectanglePacker::Reset(const Rectf& area) {
    m_Nodes.clear();
    AddNode(area);
}

int RectanglePacker::AddNode(const Rectf& rect) {
    Node node;
    node.rect = rect;
    m_Nodes.push_back(node);
    return static_cast<int>(m_Nodes.size()) - 1;
}

bool RectanglePacker::Insert(float width, float height, float padding, bool alignTo4, Rectf& placed) {
    if (m_Nodes.empty()) {
        return false;
    }
    // A negative padding would make children that never shrink to a fit.
    int node = Insert(0, width, height, std::max(padding, 0.0f), alignTo4);
    if (node < 0) {
        return false;
    }
    placed = m_Nodes[node].rect;
    return true;
}

// Indices, not references: adding children may move the nodes.
int RectanglePacker::Insert(int node, float width, float height, float padding, bool alignTo4) {
    if (m_Nodes[node].children[0] >= 0) {
        int placed = Insert(m_Nodes[node].children[0], width, height, padding, alignTo4);
        return placed >= 0 ? placed : Insert(m_Nodes[node].children[1], width, height, padding, alignTo4);
    }
    Rectf rect = m_Nodes[node].rect;
    if (m_Nodes[node].occupied || width > rect.width - padding || height > rect.height - padding) {
        return -1;
    }
    float spareWidth = rect.width - width;
    float spareHeight = rect.height - height;
    if ((spareWidth <= 2 * padding && spareHeight <= 2 * padding) || (alignTo4 && spareWidth < 4 && spareHeight < 4)) {
        m_Nodes[node].occupied = true;
        return node;
    }
    Rectf first;
    Rectf second;
    if (spareWidth > spareHeight) {
        float offset = SplitOffset(width + padding, alignTo4);
        first = Rectf(rect.x, rect.y, width + padding, rect.height);
        second = Rectf(rect.x + offset, rect.y, rect.width - offset, rect.height);
    } else {
        float offset = SplitOffset(height + padding, alignTo4);
        first = Rectf(rect.x, rect.y, rect.width, height + padding);
        second = Rectf(rect.x, rect.y + offset, rect.width, rect.height - offset);
    }
    int firstIndex = AddNode(first);
    int secondIndex = AddNode(second);
    m_Nodes[node].children[0] = firstIndex;
    m_Nodes[node].children[1] = secondIndex;
    return Insert(firstIndex, width, height, padding, alignTo4);
}
