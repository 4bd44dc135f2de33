/*
 * Gives checked access to a line's points and sets its end widths. The widths have no storage of
 * their own: both setters rebuild the width curve through SetWidths, and two extra content fields
 * use the same setters. Reading a width therefore means evaluating the curve and applying the
 * multiplier.
 */
#include "platform/render/line_renderer.h"

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble {

void LineRenderer::SetPositionCount(size_t count) {
    // Existing points keep their values; shrinking drops them from the end.
    positions.resize(count, Vector3(0, 0, 0));
}

Vector3 LineRenderer::GetPosition(size_t index) const {
    if (index >= positions.size()) {
        Log::Error(fmt::format("{}: position {} is out of range (the line has {})", ToString(), index,
                               positions.size()),
                   this);
        return Vector3(0, 0, 0);
    }
    return positions[index];
}

void LineRenderer::SetPosition(size_t index, Vector3 position) {
    if (index >= positions.size()) {
        Log::Error(fmt::format("{}: position {} is out of range (the line has {})", ToString(), index,
                               positions.size()),
                   this);
        return;
    }
    positions[index] = position;
}

Vector3 LineRenderer::WorldPosition(size_t index) const {
    // A bad index yields the origin here, which a line in node space then still transforms.
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : Node().TransformPoint(p);
}

void LineRenderer::SetStartWidth(float width) {
    // The other end is read from the old curve before SetWidths replaces it, so it keeps its
    // width.
    SetWidths(width, EndWidth());
}
void LineRenderer::SetEndWidth(float width) {
    SetWidths(StartWidth(), width);
}

void LineRenderer::SetWidths(float start, float end) {
    // A zero multiplier cannot be divided by, and would hide any width set, so it becomes 1.
    if (widthMultiplier == 0) widthMultiplier = 1;
    // Stores the widths with the multiplier taken out: a start of 4 with a multiplier of 2 is kept
    // as 2, and WidthAt(0) gives 4 again.
    widthCurve = AnimationCurve::Linear(0, start / widthMultiplier, 1, end / widthMultiplier);
}

namespace {

// "startWidth" / "endWidth" in content go through the setters. The width curve carries them, so they are
// neither copied nor written (a written line reads back through its curve alone).
FieldInfo WidthField(std::string name, bool start) {
    FieldInfo field;
    field.name = std::move(name);
    field.read = [start](FieldTarget self, const Json& value, LoadContext& context) {
        // Null leaves the curve untouched, which matches the null that the write function below
        // returns.
        if (value.is_null()) return;
        float width = 0;
        FieldCodec<float>::Read(value, width, context);
        // Relies on the target being a LineRenderer, the type these fields are registered on.
        auto* line = dynamic_cast<LineRenderer*>(self.object);
        if (start) {
            line->SetStartWidth(width);
        } else {
            line->SetEndWidth(width);
        }
    };
    field.write = [](FieldTarget) -> Json { return nullptr; };
    // Copying nothing is enough, because widthCurve and widthMultiplier are registered fields
    // themselves.
    field.copy = [](FieldTarget, FieldTarget, CloneContext&) {};
    return field;
}

}  // namespace

TUMBLE_REGISTER(LineRenderer) {
    t.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("colorGradient", &LineRenderer::colorGradient)
        .Field("widthCurve", &LineRenderer::widthCurve)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier);
    // Added by hand, as they have their own read functions instead of a member pointer. If both
    // are given, either order ends in the same straight curve.
    t.Info().fields.push_back(WidthField("startWidth", true));
    t.Info().fields.push_back(WidthField("endWidth", false));
}

}  // namespace tumble
