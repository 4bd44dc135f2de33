#pragma once

#include "ui/ui_window_entity.h"

namespace tumble {

// The game's screens as the groups hold them and UIMgr addresses them, by class. Here each is the bare
// window protocol; the screens' own hooks, fields and buttons are added with the screens themselves.
class MenuWnd : public UIWindowEntity {};
class CurrencyMenuWnd : public UIWindowEntity {};
class InGameWnd : public UIWindowEntity {};
class PauseWnd : public UIWindowEntity {};
class WinWnd : public UIWindowEntity {};
class FailWnd : public UIWindowEntity {};

}  // namespace tumble
