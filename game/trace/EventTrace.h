// The event trace: while a trace file is open, every raise on EventManager becomes one JSON line in it,
// stamped with the game clock and the race state, for designers and automated checks of a run. It
// watches the bus through its raise hook, so the bus itself knows nothing of what a line reads.
#pragma once

#include <cstdint>
#include <string>

// One line per raise, fields in this order:
//   "frame" (engine frame count), "time" (engine game time, s), "raceTime" (GameplayData::RaceTime, s),
//   "state" (GameplayData::GameplayState by name), "depth" (0 for a raise from outside any subscriber,
//   n+1 for a raise made by a subscriber of a depth-n raise), "event" (its name), "subscribers"
//   (how many ran), "args" (the record's fields by name; {} for events without arguments) and, for the
//   four requests NextLane, AskForFreeObj, SpawnFreeObj and AskForFreeBlock, "reply".
// Values: numbers and flags as such (floats always with a point: 2.0), positions as [x,y,z], a lane by
// its X (Pos), scene objects, placements, pooled objects and blocks by their scene object's name, a
// Player by its racer index (-1 when it is not in the roster), enumerations by name, the checkpoint
// times as an array, the spawn list by its length; null for every absent handle.
// Order: a raise's line is written as the raise begins, before its subscribers run, so the raises they
// make follow it. A request's line is written once its subscribers are done, so that it carries the
// reply: the raises they made come before it. The clock and state of every line are those of the
// moment the raise began. Writing the trace reads the game and never changes it.
class EventTrace {
public:
    EventTrace() = delete;

    // Starts a new trace in the file (emptied first), closing any open one. False, with one log line,
    // when the file cannot be written; then no trace is open.
    static bool open(const std::string& path);
    // Writes out what is pending and closes the file; nothing when none is open.
    static void close();
    static bool isOpen();
    // Lines written since the trace was opened.
    static std::uint64_t lineCount();
};
