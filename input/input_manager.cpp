/*
 * Keeps two virtual axes fed from the active input device, once per frame. When created, the
 * manager installs a screen device, whose OnInit registers the axes; a joystick component binds
 * itself to that device when enabled, or right after creation if it came first. From then on each
 * OnFrame runs the device's OnUpdate, which copies joystickValue through the InputBase setters
 * into the manager's registry. The InputBase functions are plain forwards, so devices hold no axis
 * values themselves.
 */
#include "input/input_manager.h"

#include <typeinfo>

#include "input/input_entity.h"
#include "input/input_mgr.h"
#include "input/input_names.h"
#include "input/input_screen.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"

namespace tumble {

TUMBLE_REGISTER(InputManager) {
    t.Base<Component>().Field("InputBaseState", &InputManager::InputBaseState);
}
TUMBLE_REGISTER(InputMgr) {
    t.Base<Component>();
}
// The type is class-level state that outlives scenes, so a reset must put it back by hand.
TUMBLE_STATIC_RESET {
    InputMgr::SetInputType(InputType::Touch);
}
TUMBLE_REGISTER(InputEntity) {
    t.Base<Component>();
}
TUMBLE_REGISTER(InputUI_JoyStick) {
    t.Base<InputEntity>()
        .Field("joystickValue", &InputUI_JoyStick::joystickValue)
        .Method("SetInput", &InputUI_JoyStick::SetInput);
}
TUMBLE_REGISTER(InputHandle) {
    t.Base<Component>();
}

InputManager::InputManager() : helper(std::make_unique<InputHelper>()) {}

InputManager::~InputManager() = default;

// The order matters: OnInit registers its axes through the singleton into helper, which the
// constructor has already made, and the waiting joystick is bound only once inputBase is set,
// since BindToDevice switches off a joystick that finds no device.
void InputManager::OnCreate() {
    Singleton<InputManager>::OnCreate();
    inputBase = std::make_unique<InputScreen>();
    inputBase->OnInit();
    InputBaseState = "InputScreen";
    created = true;
    if (InputUI_JoyStick* waiting = joyStickAwaitingDevice.get()) waiting->BindToDevice(*this);
    // One slot only: of several joysticks enabled early, the last one is bound.
    joyStickAwaitingDevice = nullptr;
}

void InputManager::OnFrame() {
    Singleton<InputManager>::OnFrame();
    // The device is null until OnCreate has run, and also after SetInputBase is given null.
    if (inputBase) inputBase->OnUpdate();
}

// Devices reach the registry through the singleton, which makes the manager if none exists.
namespace {
InputHelper& Registry() {
    return InputManager::Instance()->Helper();
}
}  // namespace

// This and the forwards below add no checks or state of their own: names, values and results pass
// through unchanged, so all devices share one set of names.
bool InputBase::ExitVirtualAxis(std::string_view _name) {
    return Registry().ExitVirtualAxis(_name);
}
bool InputBase::ExitVirtualBtn(std::string_view _name) {
    return Registry().ExitVirtualBtn(_name);
}
void InputBase::RegistVirtualAxis(std::string_view _name) {
    Registry().RegistVirtualAxis(_name);
}
void InputBase::RegistVirtualBtn(std::string_view _name) {
    Registry().RegistVirtualBtn(_name);
}
void InputBase::UnregistVirtualAxis(std::string_view _name) {
    Registry().UnregistVirtualAxis(_name);
}
void InputBase::UnregistVirtualBtn(std::string_view _name) {
    Registry().UnregistVirtualBtn(_name);
}
void InputBase::SetVirtualAxisPositive(std::string_view _name) {
    Registry().SetVirtualAxisPositive(_name);
}
void InputBase::SetVirtualAxisZero(std::string_view _name) {
    Registry().SetVirtualAxisZero(_name);
}
void InputBase::SetVirtualAxisNegative(std::string_view _name) {
    Registry().SetVirtualAxisNegative(_name);
}
void InputBase::SetVirtualAxisValue(std::string_view _name, float _value) {
    Registry().SetVirtualAxisValue(_name, _value);
}
void InputBase::SetVirtualBtnDown(std::string_view _name) {
    Registry().SetVirtualBtnDown(_name);
}
void InputBase::SetVirtualBtn(std::string_view _name) {
    Registry().SetVirtualBtn(_name);
}
void InputBase::SetVirtualBtnUp(std::string_view _name) {
    Registry().SetVirtualBtnUp(_name);
}
float InputBase::GetVirtualAxisValue(std::string_view _name) {
    return Registry().GetVirtualAxisValue(_name);
}
float InputBase::GetVirtualAxisValueRaw(std::string_view _name) {
    return Registry().GetVirtualAxisValueRaw(_name);
}
bool InputBase::GetVirtualBtnDown(std::string_view _name) {
    return Registry().GetVirtualBtnDown(_name);
}
bool InputBase::GetVirtualBtn(std::string_view _name) {
    return Registry().GetVirtualBtn(_name);
}
bool InputBase::GetVirtualBtnUp(std::string_view _name) {
    return Registry().GetVirtualBtnUp(_name);
}
// Takes no name, so the call is not limited to what this device registered.
void InputBase::ReleaseAll() {
    Registry().ReleaseAll();
}

void InputScreen::OnInit() {
    InputBase::OnInit();
    RegistVirtualAxis(input_names::kHorizontal);
    RegistVirtualAxis(input_names::kVertical);
}

void InputScreen::OnUpdate() {
    InputBase::OnUpdate();
    InputUI_JoyStick* stick = joyStick.get();
    if (!stick) return;
    // Copied as it stands, with no clamping or smoothing here; joystickValue must already be in
    // the range the axes' readers expect.
    SetVirtualAxisValue(input_names::kHorizontal, stick->joystickValue.x);
    SetVirtualAxisValue(input_names::kVertical, stick->joystickValue.y);
}

void InputScreen::OnShotDown() {
    InputBase::OnShotDown();
    UnregistVirtualAxis(input_names::kHorizontal);
    UnregistVirtualAxis(input_names::kVertical);
}

void InputUI_JoyStick::OnEnable() {
    InputEntity::OnEnable();
    InputManager* manager = InputManager::Instance();
    // Binding now would find no device and deactivate the joystick's node, so it queues itself
    // instead.
    if (!manager->Created()) {
        manager->BindWhenCreated(this);
        return;
    }
    BindToDevice(*manager);
}

void InputUI_JoyStick::BindToDevice(InputManager& manager) {
    // The null test below has to come before typeid, which throws std::bad_typeid for a
    // dereferenced null pointer.
    tumble::InputBase* device = manager.InputBase();
    // Exactly the screen device: a class derived from it does not count.
    if (device && typeid(*device) == typeid(InputScreen)) {
        // A joystick enabled later replaces the one bound before.
        static_cast<InputScreen*>(device)->joyStick = this;
    } else {
        // With another device installed the on-screen stick has nothing to feed, so its whole node
        // goes inactive.
        Node().SetActive(false);
    }
}

}  // namespace tumble
