#include "flow/score_text.h"

#include "foundation/event_mgr.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/text.h"

namespace tumble {

TUMBLE_REGISTER(ScoreText) {
    t.Base<Component>().Field("text", &ScoreText::text);
}

namespace {
Delegate<void(int32_t)> OnScoreAdd(ScoreText* receiver) {
    return Delegate<void(int32_t)>::Bind<static_cast<void (ScoreText::*)(int32_t)>(&ScoreText::Refresh)>(
        receiver);
}
}  // namespace

void ScoreText::OnCreate() {
    Component::OnCreate();
    text = GetComponent<Text>();
}

void ScoreText::OnStart() {
    Component::OnStart();
    EventMgr::AddHandler<int32_t>(EventId::ScoreAdd, OnScoreAdd(this));
}

void ScoreText::OnDestroyed() {
    EventMgr::RemoveHandler<int32_t>(EventId::ScoreAdd, OnScoreAdd(this));
    Component::OnDestroyed();
}

// Whether a score is shown at all is still open, so neither refresh writes the text.
void ScoreText::Refresh() {}
void ScoreText::Refresh(int32_t /*score*/) {}

}  // namespace tumble
