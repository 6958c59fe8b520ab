#pragma once
// What the toolkit needs to know about the device it runs on. The shell sets it from the
// configuration before the first frame: Global::手机模式 is this very flag under its shell name.

struct UIPlatform {
  // A touch device: no pointer hovers, so hover effects stay off.
  static inline bool 手机模式 = false;
  // The player asked for calm motion (the settings page's 减少动效): no punch, shake, grow or
  // slide, views cross-fade, nothing flashes. Read at each use, so a change holds at once.
  static bool IsReducedMotion();
};
