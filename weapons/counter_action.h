#pragma once

#include "platform/core/delegate.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace tumble {

class SceneNode;

// What the block and parry counters share: each listens to an announcement of a sibling component (Source's
// event Announce, with the node to hit back) while enabled and delivers its effect with the current attack's
// entry. Base is the delivery base over the counter's record (WeaponDamage<R>, WeaponKnockback<R>).
template <typename Base, typename Entry, typename Source, Event<SceneNode*> Source::*Announce>
class CounterAction : public Base {
public:
    void OnInit() override {
        Base::OnInit();
        source = this->template GetComponent<Source>();
    }
    void SetCurrentAttackData() override {
        Base::SetCurrentAttackData();
        this->CopyAttackData(currentAttackData);
    }

    const Entry& CurrentAttackData() const { return currentAttackData; }

protected:
    virtual void Deliver(SceneNode* target) = 0;

    void OnEnable() override {
        Base::OnEnable();
        if (Source* s = source.get(); s && this->Initialised())
            this->Subscribe(s->*Announce, AnnounceHandler());
    }
    void OnDisable() override {
        Base::OnDisable();
        if (Source* s = source.get()) this->Unsubscribe(s->*Announce, AnnounceHandler());
    }

    Ref<Source> source;
    Entry currentAttackData;

private:
    Delegate<void(SceneNode*)> AnnounceHandler() {
        return Delegate<void(SceneNode*)>::template Bind<&CounterAction::Deliver>(this);
    }
};

}  // namespace tumble
