/*
 * Holds the settings, point ring and stored form of a trail. Transform messages, the per-frame
 * refresh and drawing share the ring, the moved flag and the world-space bounds. Widths live
 * directly in the line parameters that drawing uses, while the colours are kept in a serializable
 * gradient and lent to those parameters at draw time. The autodestruct state has three values in
 * memory but is stored as a plain bool.
 */
#pragma once

#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/dynamic_array.h"

// Leaves a fading ribbon behind its moving game object: the object's world position is
// recorded at most once a frame, every point lives m_Time seconds, and the ribbon through
// the live points fades through five colours from the object to the tail.
class TrailRenderer : public Renderer {
public:
    // Off never destroys the object. On waits for a visible ribbon, which turns it into Armed; an
    // armed trail that falls below the visible point count in the running player destroys its game
    // object.
    enum Autodestruct { kAutodestructOff = 0, kAutodestructOn = 1, kAutodestructArmed = 2 };
    // Tied to the names in Gradient::Transfer, which list five entries: a larger table would leave
    // null names there, and a smaller one would not compile.
    static constexpr int kColorCount = LineParameters::kColorTableSize;

    // The stored form of the five colours.
    struct Gradient {
        ColorRGBAByte colors[kColorCount];
        static const char* GetTypeString() { return "Gradient"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer) {
            // These strings name the values to the transfer, separately from the array member, so
            // renaming `colors` must leave them alone.
            static const char* const names[kColorCount] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]",
                                                           "m_Color[4]"};
            for (int i = 0; i < kColorCount; ++i) transfer.Transfer(colors[i], names[i]);
        }
    };

    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 96; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    // The once-a-frame update: expiry, the new point, visibility and autodestruct.
    void RefreshSceneRegistration() override;
    void RefreshCachedTransform() override;
    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;
    // Just raises a flag, so several moves within one frame still lead to at most one new point.
    void OnTransformChanged() { m_Moved = true; }

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    // Switching on begins at On even if the trail was armed; a refresh with enough points arms it
    // again.
    void SetAutodestruct(bool on) { m_Autodestruct = on ? kAutodestructOn : kAutodestructOff; }
    int GetAutodestructState() const { return m_Autodestruct; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    // `index` must lie between 0 and kColorCount - 1; 0 is the colour at the object.
    ColorRGBAByte GetColor(int index) const { return m_Colors.colors[index]; }
    void SetColor(int index, const ColorRGBAByte& color) { m_Colors.colors[index] = color; }

    int GetPointCount() const { return m_PointCount; }
    // Index 0 is the newest point.
    const Vector3f& GetPoint(int index) const { return PointAt(index).position; }
    const AABB& GetTrailBounds() const { return m_TrailBounds; }

private:
    struct TrailPoint {
        Vector3f position;
        // Double, like the clock value it is compared with: near 100000 seconds a float would step
        // by about 0.008.
        double time;
    };
    const TrailPoint& PointAt(int index) const;
    void AddNewestPoint(const Vector3f& position, double time);
    // Lowers the count and leaves the slot in place for a later point to reuse. The ring must not
    // be empty.
    void DropOldestPoint() { --m_PointCount; }
    Transform* FindTransform();

    LineParameters m_Parameters;
    // A ring that only grows: the newest point at m_Newest, older ones after it.
    dynamic_array<TrailPoint> m_Points;
    // Steps backwards, modulo the capacity, with every added point.
    int m_Newest = 0;
    int m_PointCount = 0;
    float m_Time = 5.0f;
    // Distance from the last recorded point that the object must exceed; compared squared, so 0.1
    // is tested as 0.01.
    float m_MinVertexDistance = 0.1f;
    Gradient m_Colors;
    // In world space. A refresh can extend it; a successful draw replaces it, which lets it shrink
    // again after points expire.
    AABB m_TrailBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    int m_Autodestruct = kAutodestructOff;
    bool m_Moved = true;
};

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer) {
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", 2048);
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", 2048);
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", 2048);
    transfer.Transfer(m_Colors, "m_Colors", 2048);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    // Written as a bool, so armed and on look the same in stored data. Reading true over an armed
    // trail keeps it armed, and over an off one gives On.
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "m_Autodestruct");
    transfer.Align();
    if (transfer.IsReading()) {
        if (!autodestruct) m_Autodestruct = kAutodestructOff;
        else if (m_Autodestruct == kAutodestructOff) m_Autodestruct = kAutodestructOn;
    }
}
