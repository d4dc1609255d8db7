/*
 * Declares the line component: a list of points, the space they are read in, and the parameters
 * shared with the ribbon builder. The setters change this state, and Render turns it into one
 * strip per call. Transfer stores the points, widths, colours and space flag, while visibility and
 * bounds are derived from the points.
 */
#pragma once

#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include <vector>

// Draws a polyline through its points as a flat ribbon that faces the camera, with width
// and colour running from the first point to the last.
class LineRenderer : public Renderer {
public:
    LineRenderer(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 120; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void RefreshSceneRegistration() override;
    void RefreshCachedTransform() override;
    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;

    // A negative count is refused with an error.
    void SetVertexCount(int count);
    int GetVertexCount() const { return static_cast<int>(m_Positions.size()); }
    void SetPosition(int index, const Vector3f& position);
    // Does not check the index, unlike SetPosition; it must lie in 0 to GetVertexCount() - 1.
    const Vector3f& GetPosition(int index) const { return m_Positions[static_cast<size_t>(index)]; }
    void SetUseWorldSpace(bool useWorldSpace);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetWidth(float startWidth, float endWidth);
    void SetColors(const ColorRGBAFloat& startColor, const ColorRGBAFloat& endColor);
    const LineParameters& GetParameters() const { return m_Parameters; }

private:
    bool m_UseWorldSpace = true;
    // Holds the stored widths and colours as well as the pointers and view matrix that are set for
    // a single draw.
    LineParameters m_Parameters;
    std::vector<Vector3f> m_Positions;
};

template <class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer) {
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", 2048);
    // Goes through LineParameters::Transfer, which leaves out the pointers and the view matrix.
    transfer.Transfer(m_Parameters, "m_Parameters", 2048);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    // Pads the stream after the bool so that what follows starts aligned.
    transfer.Align();
}
