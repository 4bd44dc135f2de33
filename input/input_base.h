#pragma once

#include <string_view>

namespace tumble {

// The base of input devices. A device registers the virtual axes and buttons it offers in OnInit, writes
// them every frame in OnUpdate and removes them in OnShotDown; the base's three steps do nothing.
//
// The registry operations below reach the registry of the InputManager singleton (made if none exists).
class InputBase {
public:
    virtual ~InputBase() = default;

    virtual void OnInit() {}
    virtual void OnUpdate() {}
    virtual void OnShotDown() {}

    static bool ExitVirtualAxis(std::string_view _name);
    static bool ExitVirtualBtn(std::string_view _name);
    static void RegistVirtualAxis(std::string_view _name);
    static void RegistVirtualBtn(std::string_view _name);
    static void UnregistVirtualAxis(std::string_view _name);
    static void UnregistVirtualBtn(std::string_view _name);
    static void SetVirtualAxisPositive(std::string_view _name);
    static void SetVirtualAxisZero(std::string_view _name);
    static void SetVirtualAxisNegative(std::string_view _name);
    static void SetVirtualAxisValue(std::string_view _name, float _value);
    static void SetVirtualBtnDown(std::string_view _name);
    static void SetVirtualBtn(std::string_view _name);
    static void SetVirtualBtnUp(std::string_view _name);
    static float GetVirtualAxisValue(std::string_view _name);
    static float GetVirtualAxisValueRaw(std::string_view _name);
    static bool GetVirtualBtnDown(std::string_view _name);
    static bool GetVirtualBtn(std::string_view _name);
    static bool GetVirtualBtnUp(std::string_view _name);
    static void ReleaseAll();
};

}  // namespace tumble
