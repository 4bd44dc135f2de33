#pragma once

#include <memory>
#include <string>

#include "foundation/singleton.h"
#include "input/input_base.h"
#include "input/input_helper.h"
#include "platform/core/ref.h"

namespace tumble {

class InputUI_JoyStick;

// Owns the virtual input registry and the one active input device. At its creation it makes the registry
// and installs an InputScreen; every frame it updates the device. It lives for the whole run (a Singleton).
class InputManager : public Singleton<InputManager> {
public:
    InputManager();
    ~InputManager() override;

    InputHelper& Helper() { return *helper; }
    tumble::InputBase* InputBase() const { return inputBase.get(); }
    // Replaces the device only: the old one is not shut down (its names stay registered) and the new one
    // is not initialised.
    void SetInputBase(std::unique_ptr<tumble::InputBase> device) { inputBase = std::move(device); }

    // The type name of the device installed at creation; informative only.
    std::string InputBaseState;

    // The registry's operations, on the registry.
    bool ExitVirtualAxis(std::string_view _name) const { return helper->ExitVirtualAxis(_name); }
    bool ExitVirtualBtn(std::string_view _name) const { return helper->ExitVirtualBtn(_name); }
    void RegistVirtualAxis(std::string_view _name) { helper->RegistVirtualAxis(_name); }
    void RegistVirtualBtn(std::string_view _name) { helper->RegistVirtualBtn(_name); }
    void UnregistVirtualAxis(std::string_view _name) { helper->UnregistVirtualAxis(_name); }
    void UnregistVirtualBtn(std::string_view _name) { helper->UnregistVirtualBtn(_name); }
    void SetVirtualAxisPositive(std::string_view _name) { helper->SetVirtualAxisPositive(_name); }
    void SetVirtualAxisZero(std::string_view _name) { helper->SetVirtualAxisZero(_name); }
    void SetVirtualAxisNegative(std::string_view _name) { helper->SetVirtualAxisNegative(_name); }
    void SetVirtualAxisValue(std::string_view _name, float _value) {
        helper->SetVirtualAxisValue(_name, _value);
    }
    void SetVirtualBtnDown(std::string_view _name) { helper->SetVirtualBtnDown(_name); }
    void SetVirtualBtn(std::string_view _name) { helper->SetVirtualBtn(_name); }
    void SetVirtualBtnUp(std::string_view _name) { helper->SetVirtualBtnUp(_name); }
    float GetVirtualAxisValue(std::string_view _name) { return helper->GetVirtualAxisValue(_name); }
    float GetAxisRaw(std::string_view _name) { return helper->GetVirtualAxisValueRaw(_name); }
    bool GetBtnDown(std::string_view _name) { return helper->GetVirtualBtnDown(_name); }
    bool GetVirtualBtn(std::string_view _name) { return helper->GetVirtualBtn(_name); }
    bool GetVirtualBtnUp(std::string_view _name) { return helper->GetVirtualBtnUp(_name); }
    void ReleaseAll() { helper->ReleaseAll(); }

    // A joystick enabled before this manager's creation call (earlier in the same scene) finds no device yet;
    // it waits here and is bound once the device is installed.
    void BindWhenCreated(InputUI_JoyStick* joyStick) { joyStickAwaitingDevice = joyStick; }
    bool Created() const { return created; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    // Made with the component, so the registry is there even before the creation call ran.
    std::unique_ptr<InputHelper> helper;
    std::unique_ptr<tumble::InputBase> inputBase;
    bool created = false;
    Ref<InputUI_JoyStick> joyStickAwaitingDevice;
};

}  // namespace tumble
