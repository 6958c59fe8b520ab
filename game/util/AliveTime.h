#pragma once
// A time-out and interval timer with no clock of its own: the owning component advances it from
// its fixed-step hook, so it counts fixed steps and never drifts with the frame rate.
#include <functional>

struct AliveTime {
  float Duration = 1;          // life span; the time-out fires when AliveSecond reaches it
  float AliveSecond = 0;       // counted since the last start or refresh
  float Interval = 0.25f;      // nominal gap between interval calls
  float LastAlive = 0;         // counted towards the next interval call; negative during a first-call delay
  float Change = 0;            // random spread of each gap: Interval ± Change
  float LastInterval = 0.25f;  // the current gap, already drawn
  bool On = false;

  // Not part of the stored state.
  std::function<void()> OverFun;
  std::function<void(float, float)> IntervalFun;  // (AliveSecond, remainder left in LastAlive)

  // The stored state, in declaration order.
  template <class V>
  void Fields(V& v) {
    v("Duration", Duration);
    v("AliveSecond", AliveSecond);
    v("Interval", Interval);
    v("LastAlive", LastAlive);
    v("Change", Change);
    v("LastInterval", LastInterval);
    v("On", On);
  }

  // One fixed step; the owner calls it once per step from FixedUpdate.
  void FixedUpDate();

  // Running from zero; actions, Duration and the current gap are kept.
  void Start();
  // Running from zero with a new life span and time-out action (an empty one never times out).
  void StartTime(float time, std::function<void()> endFun = {});
  void Stop();

  // Neither starts the timer nor touches LastAlive; the first gap is drawn at once.
  void SetInterval(std::function<void()> intervalFun, float second = 1, float change = 0);
  void SetInterval(std::function<void(float, float)> intervalFun, float second = 1, float change = 0);
  // A freshly drawn gap; changes nothing.
  float 设定随机区间() const;
  // Delays the first interval call by `delay` seconds. Start and StartTime reset LastAlive, so
  // call this after them.
  void SetLastInterval(float delay);

  // The time-out counts again from zero; running state and interval phase are kept.
  void RefreshTime();
  void ExtendTime(float time);
  // Remaining life, never below 0.
  float SurplusTime() const;

 private:
  void StepInterval(float s);
};
