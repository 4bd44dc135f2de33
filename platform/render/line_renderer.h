#pragma once

#include <cstddef>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/math/math.h"
#include "platform/render/gradient.h"
#include "platform/render/renderer.h"

namespace tumble {

// Draws a line through its positions, in world space or in the node's own space, coloured along its
// length by a gradient and as wide as widthCurve(t) * widthMultiplier at t in 0..1 along it.
//
// The start and end widths are the width curve's values at 0 and 1; setting either replaces the curve by
// a straight line from the start width to the end width (content may give "startWidth" / "endWidth").
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    Gradient colorGradient;
    AnimationCurve widthCurve{Keyframe{0, 1}};
    float widthMultiplier = 1;

    size_t PositionCount() const { return positions.size(); }
    void SetPositionCount(size_t count);               // new points are at the origin
    Vector3 GetPosition(size_t index) const;           // out of range: logged, the origin
    void SetPosition(size_t index, Vector3 position);  // out of range: logged, nothing changes
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    Vector3 WorldPosition(size_t index) const;  // a point in world space, whatever the line's space

    float StartWidth() const { return WidthAt(0); }
    float EndWidth() const { return WidthAt(1); }
    void SetStartWidth(float width);
    void SetEndWidth(float width);
    float WidthAt(float t) const { return widthCurve.Evaluate(t) * widthMultiplier; }

    Color StartColor() const { return colorGradient.Evaluate(0); }
    Color EndColor() const { return colorGradient.Evaluate(1); }

private:
    void SetWidths(float start, float end);
};

}  // namespace tumble
