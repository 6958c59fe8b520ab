#pragma once
// What the end of a run leaves beyond the mode's record, by the run's kind (NextRun): a daily
// run's result goes into the daily book, its best with its run log; the result card then says how
// the run stands (the day's best, or that practice keeps nothing) and shows the rhythm of its taps.
class GameProcess;

// Called once by the game process, after its own end of the run (settlement, sound, record).
void KeepRunEnd(GameProcess& process);
