/*
 * Copies the keyboard's raw axes and run key into the virtual registry each frame, between
 * registering the names in OnInit and removing them in OnShotDown.
 */
#include "input/input_key_board.h"

#include "input/input_names.h"
#include "platform/input/input.h"

namespace tumble {

void InputKeyBoard::OnInit() {
    InputBase::OnInit();
    RegistVirtualAxis(input_names::kHorizontal);
    RegistVirtualAxis(input_names::kVertical);
    RegistVirtualBtn(input_names::kRun);
}

void InputKeyBoard::OnUpdate() {
    InputBase::OnUpdate();
    SetVirtualAxisValue(input_names::kHorizontal, Input::GetAxisRaw(input_names::kHorizontal));
    SetVirtualAxisValue(input_names::kVertical, Input::GetAxisRaw(input_names::kVertical));
    if (Input::GetKeyDown(RunKeyCode)) SetVirtualBtnDown(input_names::kRun);
    // Repeating the press while the key is held changes nothing on a held button, but presses it
    // again if ReleaseAll let it go meanwhile.
    if (Input::GetKey(RunKeyCode)) SetVirtualBtn(input_names::kRun);
    if (Input::GetKeyUp(RunKeyCode)) SetVirtualBtnUp(input_names::kRun);
}

void InputKeyBoard::OnShotDown() {
    InputBase::OnShotDown();
    UnregistVirtualAxis(input_names::kHorizontal);
    UnregistVirtualAxis(input_names::kVertical);
    UnregistVirtualBtn(input_names::kRun);
}

}  // namespace tumble
