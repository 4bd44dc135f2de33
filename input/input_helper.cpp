/*
 * Keeps the named virtual axes and buttons that devices write and game code reads. Setters and
 * getters go through AxisForSet or ButtonForSet, which find the entry or log and register a new
 * one. Buttons turn presses and releases into frame stamps, and the down and up queries compare
 * those stamps with the current frame.
 */
#include "input/input_helper.h"

#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/log/log.h"

namespace tumble {

namespace {

// The frame counter as the stamps hold it.
float CurrentFrame() {
    // Stamps and queries both use this conversion, so comparing the floats for equality works.
    return static_cast<float>(Time::frameCount());
}

void LogTable(std::string_view table, std::string_view message, std::string_view name) {
    std::string line;
    line.reserve(table.size() + message.size() + name.size());
    line.append(table).append(message).append(name);
    Log::Info(line);
}

// The log texts mean "already exists", "removed" and "does not exist".
constexpr std::string_view kExists = "已经存在";
constexpr std::string_view kRemoved = "移除";
constexpr std::string_view kMissing = "不存在";

// The returned reference stays valid when other names are added, as std::map does not move its
// entries. existed lets setters tell a found entry from one made just now.
template <typename Map, typename Entry = typename Map::mapped_type>
Entry& FindOrRegister(Map& map, std::string_view table, std::string_view name, bool& existed) {
    auto it = map.find(name);
    existed = it != map.end();
    if (existed) return it->second;
    LogTable(table, kMissing, name);
    return map.emplace(std::string(name), Entry(std::string(name))).first->second;
}

// An entry that is already there keeps its value and held state; registering again does not reset
// it.
template <typename Map, typename Entry = typename Map::mapped_type>
void Register(Map& map, std::string_view table, std::string_view name) {
    if (map.find(name) != map.end()) {
        LogTable(table, kExists, name);
        return;
    }
    map.emplace(std::string(name), Entry(std::string(name)));
}

// The name is logged after the erase, so it must not be a view of the erased entry's own Name.
template <typename Map>
void Unregister(Map& map, std::string_view table, std::string_view name) {
    auto it = map.find(name);
    if (it == map.end()) {
        LogTable(table, kMissing, name);
        return;
    }
    map.erase(it);
    LogTable(table, kRemoved, name);
}

}  // namespace

// There is no dead zone: 0.05 already gives 1.
float InputHelper::VirtualAxis::GetValueRaw() const {
    if (value < 0) return -1;
    if (value > 0) return 1;
    return 0;
}

void InputHelper::VirtualButton::Pressed() {
    // Devices may repeat the press on each frame of a hold. Pressed on frame 100 and again on 101,
    // the stamp stays 100, so GetButtonDown is true on frame 100 only.
    if (press) return;
    press = true;
    downFrameTimer = CurrentFrame();
}

void InputHelper::VirtualButton::Release() {
    // A button that was not held gets no new stamp, so it does not report a release. Press and
    // release within one frame make both GetButtonDown and GetButtonUp true for that frame.
    if (!press) return;
    press = false;
    upFrameTimer = CurrentFrame();
}

// True only during the frame of the press, so a reader that runs before the device's write in that
// frame misses it.
bool InputHelper::VirtualButton::GetButtonDown() const {
    return downFrameTimer == CurrentFrame();
}

bool InputHelper::VirtualButton::GetButtonUp() const {
    return upFrameTimer == CurrentFrame();
}

void InputHelper::SetEnableInput(bool value) {
    enableInput = value;
    // Held buttons report GetButtonUp in this frame. Later virtual writes are still accepted; the
    // switch itself gates only AnyKey and AnyKeyDown.
    if (!value) ReleaseAll();
}

bool InputHelper::AnyKey() const {
    return enableInput && Input::anyKey();
}

bool InputHelper::AnyKeyDown() const {
    return enableInput && Input::anyKeyDown();
}

bool InputHelper::ExitVirtualAxis(std::string_view _name) const {
    return virtualAxisDict.find(_name) != virtualAxisDict.end();
}

bool InputHelper::ExitVirtualBtn(std::string_view _name) const {
    return virtualBtnDict.find(_name) != virtualBtnDict.end();
}

void InputHelper::RegistVirtualAxis(std::string_view _name) {
    Register(virtualAxisDict, kAxisTableName, _name);
}

void InputHelper::RegistVirtualBtn(std::string_view _name) {
    Register(virtualBtnDict, kButtonTableName, _name);
}

void InputHelper::UnregistVirtualAxis(std::string_view _name) {
    Unregister(virtualAxisDict, kAxisTableName, _name);
}

void InputHelper::UnregistVirtualBtn(std::string_view _name) {
    Unregister(virtualBtnDict, kButtonTableName, _name);
}

InputHelper::VirtualAxis& InputHelper::AxisForSet(std::string_view name, bool& existed) {
    return FindOrRegister(virtualAxisDict, kAxisTableName, name, existed);
}

InputHelper::VirtualButton& InputHelper::ButtonForSet(std::string_view name, bool& existed) {
    return FindOrRegister(virtualBtnDict, kButtonTableName, name, existed);
}

void InputHelper::SetVirtualAxisValue(std::string_view _name, float _value) {
    bool existed = false;
    VirtualAxis& axis = AxisForSet(_name, existed);
    // For an unregistered name, a first call with 1 leaves the new axis at 0; a second call with 1
    // sets it.
    if (existed) axis.SetValue(_value);
}

void InputHelper::SetVirtualBtnDown(std::string_view _name) {
    bool existed = false;
    VirtualButton& button = ButtonForSet(_name, existed);
    if (existed) button.Pressed();
}

void InputHelper::SetVirtualBtn(std::string_view _name) {
    SetVirtualBtnDown(_name);
}

void InputHelper::SetVirtualBtnUp(std::string_view _name) {
    bool existed = false;
    VirtualButton& button = ButtonForSet(_name, existed);
    if (existed) button.Release();
}

// Not const, because reading an unknown name adds it; the answer is then 0.
float InputHelper::GetVirtualAxisValue(std::string_view _name) {
    bool existed = false;
    return AxisForSet(_name, existed).GetValue();
}

float InputHelper::GetVirtualAxisValueRaw(std::string_view _name) {
    bool existed = false;
    return AxisForSet(_name, existed).GetValueRaw();
}

bool InputHelper::GetVirtualBtnDown(std::string_view _name) {
    bool existed = false;
    return ButtonForSet(_name, existed).GetButtonDown();
}

bool InputHelper::GetVirtualBtn(std::string_view _name) {
    bool existed = false;
    return ButtonForSet(_name, existed).GetButton();
}

bool InputHelper::GetVirtualBtnUp(std::string_view _name) {
    bool existed = false;
    return ButtonForSet(_name, existed).GetButtonUp();
}

// The names stay registered, so devices can go on writing them without registering again.
void InputHelper::ReleaseAll() {
    for (auto& [name, axis] : virtualAxisDict)
        axis.SetValue(0);
    for (auto& [name, button] : virtualBtnDict)
        button.Release();
}

}  // namespace tumble
