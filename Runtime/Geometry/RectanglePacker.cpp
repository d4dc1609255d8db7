/*
 * Packs rectangles by descending a binary tree of leaves, cutting a free leaf in two until it fits
 * the request closely, then marking it used. Insert recurses into left children and loops on into
 * right ones, so the first fitting leaf from the left wins. Child rects are filled in only at a
 * split, so the root's rect has to be set before the first Insert.
 */
#include "Runtime/Geometry/RectanglePacker.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

// Adding 3 and clearing the two low bits rounds up: 31.5 truncates to 31 and becomes 32, while 32
// stays 32.
int SplitOffset(float size, bool alignToFour) {
    int offset = static_cast<int>(size);
    return alignToFour ? (offset + 3) & ~3 : offset;
}

bool IsUsableSize(float value) {
    return IsFinite(value) && value >= 0.0f;
}

}  // namespace

PackNode* PackNode::Insert(float width, float height, float padding, bool alignToFour) {
    if (!IsUsableSize(width) || !IsUsableSize(height) || !IsUsableSize(padding)) {
        ErrorString("PackNode::Insert: the size and padding must be finite and not negative");
        return nullptr;
    }
    PackNode* node = this;
    for (;;) {
        if (node->left) {
            if (PackNode* placed = node->left->Insert(width, height, padding, alignToFour)) return placed;
            node = node->right;
            continue;
        }
        if (node->used) return nullptr;

        const Rectf& r = node->rect;
        if (width > r.width - padding || height > r.height - padding) return nullptr;
        float spareWidth = r.width - width;
        float spareHeight = r.height - height;
        // Slack of at most twice the padding on both axes is not worth a cut, so the leaf is taken
        // whole.
        if (spareWidth <= 2.0f * padding && spareHeight <= 2.0f * padding) break;
        if (alignToFour && spareWidth < 4.0f && spareHeight < 4.0f) break;

        Rectf first, second;
        // The axis with more slack is cut. A 64 x 64 request without padding in a free 256 x 256
        // leaf ties, so it first cuts a 256 x 64 strip, then 64 x 64 from that strip.
        if (spareWidth > spareHeight) {
            int k = SplitOffset(width + padding, alignToFour);
            first = Rectf(r.x, r.y, (r.x + width + padding) - r.x, (r.y + r.height) - r.y);
            second = Rectf(r.x + k, r.y, (r.x + r.width) - (r.x + k), (r.y + r.height) - r.y);
        } else {
            int k = SplitOffset(height + padding, alignToFour);
            first = Rectf(r.x, r.y, (r.x + r.width) - r.x, (r.y + height + padding) - r.y);
            second = Rectf(r.x, r.y + k, (r.x + r.width) - r.x, (r.y + r.height) - (r.y + k));
        }
        // Float rounding of far-off coordinates can leave the first leaf as large as the
        // node; splitting it again would never end.
        if (first.width == r.width && first.height == r.height) break;

        node->left = new PackNode();
        node->right = new PackNode();
        node->left->rect = first;
        node->right->rect = second;
        node = node->left;
    }
    node->used = true;
    return node;
}

void PackNode::Reset() {
    DeleteChildren();
    used = false;
}

void PackNode::DeleteChildren() {
    delete left;
    delete right;
    left = nullptr;
    right = nullptr;
}

