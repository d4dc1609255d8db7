#pragma once

#include <algorithm>

// Rectangle of floats: corner (x, y) and size; serialized as "Rectf".
struct Rectf {
    float x, y, width, height;

    Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const Rectf& r) const { return !(*this == r); }
};

// Keeps rect inside bounds; a rectangle wholly outside gets zero width or height.
inline void ClipRect(Rectf& rect, const Rectf& bounds) {
    float xMax = std::min(rect.x + rect.width, bounds.x + bounds.width);
    float yMax = std::min(rect.y + rect.height, bounds.y + bounds.height);
    rect.x = std::max(rect.x, bounds.x);
    rect.y = std::max(rect.y, bounds.y);
    rect.width = std::max(xMax - rect.x, 0.0f);
    rect.height = std::max(yMax - rect.y, 0.0f);
}

// A span that starts below 0 loses the part before 0 and starts there.
inline void ClipSpanToOrigin(int& start, int& size) {
    if (start < 0) {
        size += start;
        start = 0;
    }
}
