#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tumble {

// The registry of named virtual axes and buttons. A device registers what it offers, writes it every frame
// and removes it when shut down; readers ask by name without knowing which device is active. Names compare
// exactly; axes and buttons are separate name spaces. Owned by InputManager.
//
// A button's went-down and went-up states are frame stamps compared with the engine's frame counter, so
// they lapse by themselves when the frame advances. Stamps are kept as 32-bit floats, as the counter is
// converted before it is stored and compared (exact up to frame 16,777,216).
//
// Setting or reading a name that is not registered logs "<table>不存在<name>" and registers a fresh entry;
// a set is then dropped, a read answers from the fresh entry.
class InputHelper {
public:
    class VirtualAxis {
    public:
        explicit VirtualAxis(std::string name) : Name(std::move(name)) {}

        std::string Name;
        float value = 0;  // no range is enforced; devices write values in [-1, 1]

        void SetValue(float _value) { value = _value; }
        float GetValue() const { return value; }
        float GetValueRaw() const;  // -1, 0 or +1: the sign of the value
    };

    class VirtualButton {
    public:
        explicit VirtualButton(std::string name) : Name(std::move(name)) {}

        std::string Name;
        bool press = false;        // held
        float downFrameTimer = 0;  // frame of the last press
        float upFrameTimer = 0;    // frame of the last release

        void Pressed();  // a press of a held button keeps its first stamp
        void Release();  // a release of a button that is not held changes nothing
        bool GetButtonDown() const;
        bool GetButton() const { return press; }
        bool GetButtonUp() const;
    };

    bool EnableInput() const { return enableInput; }
    void SetEnableInput(bool value);  // false also releases everything (ReleaseAll)
    bool AnyKey() const;              // a key or mouse button is held; false while input is not enabled
    bool AnyKeyDown() const;          // one went down in this frame; false while input is not enabled

    bool ExitVirtualAxis(std::string_view _name) const;  // never logs
    bool ExitVirtualBtn(std::string_view _name) const;   // never logs
    void RegistVirtualAxis(std::string_view _name);
    void RegistVirtualBtn(std::string_view _name);
    void UnregistVirtualAxis(std::string_view _name);
    void UnregistVirtualBtn(std::string_view _name);

    void SetVirtualAxisValue(std::string_view _name, float _value);
    void SetVirtualAxisPositive(std::string_view _name) { SetVirtualAxisValue(_name, 1); }
    void SetVirtualAxisZero(std::string_view _name) { SetVirtualAxisValue(_name, 0); }
    void SetVirtualAxisNegative(std::string_view _name) { SetVirtualAxisValue(_name, -1); }
    void SetVirtualBtnDown(std::string_view _name);
    void SetVirtualBtn(std::string_view _name);  // the same press as SetVirtualBtnDown
    void SetVirtualBtnUp(std::string_view _name);

    float GetVirtualAxisValue(std::string_view _name);
    float GetVirtualAxisValueRaw(std::string_view _name);
    bool GetVirtualBtnDown(std::string_view _name);
    bool GetVirtualBtn(std::string_view _name);
    bool GetVirtualBtnUp(std::string_view _name);

    // Zeroes every axis, then releases every held button (stamped with the current frame).
    void ReleaseAll();

    // The text forms of the two tables in the registry's log lines.
    static constexpr std::string_view kAxisTableName = "virtualAxisDict";
    static constexpr std::string_view kButtonTableName = "virtualBtnDict";

private:
    // The entry of a name; when absent, logs it, registers a fresh one and reports that it was absent.
    VirtualAxis& AxisForSet(std::string_view name, bool& existed);
    VirtualButton& ButtonForSet(std::string_view name, bool& existed);

    bool enableInput = false;
    std::map<std::string, VirtualAxis, std::less<>> virtualAxisDict;
    std::map<std::string, VirtualButton, std::less<>> virtualBtnDict;
};

}  // namespace tumble
