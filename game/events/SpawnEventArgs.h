// Argument records of the spawning, pool and track events, including the AskForFreeObj,
// SpawnFreeObj and AskForFreeBlock requests.
#pragma once

#include <vector>

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"
#include "game/types/PoolObjType.h"
#include "game/types/ThemeId.h"

// These records serve two kinds of event. Notices only carry values from the raiser to the
// handlers. Requests also have a reply slot that starts as null: the raiser builds the record, a
// handler fills the slot through the setter, and the raiser reads it back from the same record
// afterwards. Visitors get the inputs from visitFields and the reply from visitReply. Objects,
// lanes, blocks and the spawn list are held by plain pointers that the records never delete.
class Block;
class Lane;
class PoolObj;
// A declaration is enough for a pointer to a vector of SpawnObj; code that walks the list needs
// the full definition.
struct SpawnObj;

class InitializeSpawnEventArgs : public EventArgs {
public:
    // Keeps the pointer and not a copy of the list, so the list must outlive its use by the
    // handlers.
    explicit InitializeSpawnEventArgs(const std::vector<SpawnObj>* spawnList_) : spawnList(spawnList_) {}

    const std::vector<SpawnObj>* SpawnList() const { return spawnList; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("spawnList", spawnList); }

private:
    const std::vector<SpawnObj>* spawnList;  // the spawn schedule read from the sheet
};

class InitializeOpponentEventArgs : public EventArgs {
public:
    // The order is the time range, the odds, then the distance range. The numbers convert into
    // each other, so a misplaced argument compiles; the bounds are stored as given, without
    // checking that min is below max.
    InitializeOpponentEventArgs(float timeMin_, float timeMax_, int odds_, float distMin_, float distMax_)
        : timeMin(timeMin_), timeMax(timeMax_), odds(odds_), distMin(distMin_), distMax(distMax_) {}

    float TimeMin() const { return timeMin; }
    float TimeMax() const { return timeMax; }
    int Odds() const { return odds; }
    float DistMin() const { return distMin; }
    float DistMax() const { return distMax; }

    void visitFields(FieldVisitor& visitor) const {
        visitor.field("timeMin", timeMin);
        visitor.field("timeMax", timeMax);
        visitor.field("odds", odds);
        visitor.field("distMin", distMin);
        visitor.field("distMax", distMax);
    }

private:
    float timeMin;  // seconds
    float timeMax;  // seconds
    int odds;
    float distMin;
    float distMax;
};

class AskForFreeObjEventArgs : public EventArgs {
public:
    explicit AskForFreeObjEventArgs(::PoolObjType type_) : type(type_) {}

    ::PoolObjType Type() const { return type; }
    ::PoolObj* Obj() const { return obj; }
    // Called by the handler that answers. A second call replaces the first answer, so with several
    // handlers the last one to write wins.
    void setObj(::PoolObj* value) { obj = value; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("type", type); }
    // Kept apart from visitFields because the reply has no meaning until the event has been
    // handled; visited earlier, it shows null.
    void visitReply(FieldVisitor& visitor) const { visitor.field("obj", obj); }

private:
    ::PoolObjType type;
    ::PoolObj* obj = nullptr;  // a free pooled object; null until answered
};

class SpawnFreeObjEventArgs : public EventArgs {
public:
    explicit SpawnFreeObjEventArgs(::PoolObj* obj_) : obj(obj_) {}

    ::PoolObj* Obj() const { return obj; }
    ::Lane* LaneIni() const { return laneIni; }
    void setLaneIni(::Lane* value) { laneIni = value; }

    // Here obj is the input, so it belongs to the fields, whereas AskForFreeObjEventArgs visits
    // its obj as the reply.
    void visitFields(FieldVisitor& visitor) const { visitor.field("obj", obj); }
    void visitReply(FieldVisitor& visitor) const { visitor.field("laneIni", laneIni); }

private:
    ::PoolObj* obj;
    ::Lane* laneIni = nullptr;  // the lane to place it in; null until answered
};

// Only names the object to release; destroying this record leaves the object itself untouched.
class ReleaseObjEventArgs : public EventArgs {
public:
    explicit ReleaseObjEventArgs(::PoolObj* obj_) : obj(obj_) {}

    ::PoolObj* Obj() const { return obj; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("obj", obj); }

private:
    ::PoolObj* obj;
};

class SpawnCheckpointEventArgs : public EventArgs {
public:
    explicit SpawnCheckpointEventArgs(float score_) : score(score_) {}

    float Score() const { return score; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("score", score); }

private:
    float score;  // spawn position along the road
};

// The lane is already chosen by the raiser here, unlike in SpawnFreeObjEventArgs, where laneIni is
// the answer.
class SpawnOpponentEventArgs : public EventArgs {
public:
    explicit SpawnOpponentEventArgs(::Lane* laneIni_) : laneIni(laneIni_) {}

    ::Lane* LaneIni() const { return laneIni; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("laneIni", laneIni); }

private:
    ::Lane* laneIni;
};

class AskForFreeBlockEventArgs : public EventArgs {
public:
    explicit AskForFreeBlockEventArgs(::ThemeId themeID_) : themeID(themeID_) {}

    ::ThemeId ThemeID() const { return themeID; }
    ::Block* Obj() const { return obj; }
    // Answers the request on the raiser's own record, so the record must be passed on by reference
    // and not copied, or the answer stays in the copy.
    void setObj(::Block* value) { obj = value; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("themeID", themeID); }
    void visitReply(FieldVisitor& visitor) const { visitor.field("obj", obj); }

private:
    ::ThemeId themeID;
    ::Block* obj = nullptr;  // a free track block; null until answered
};

// The getter is called Block like the type, so inside this class the type has to be written
// ::Block.
class PlaceBlockEventArgs : public EventArgs {
public:
    explicit PlaceBlockEventArgs(::Block* block_) : block(block_) {}

    ::Block* Block() const { return block; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("block", block); }

private:
    ::Block* block;
};

class ReleaseBlockEventArgs : public EventArgs {
public:
    explicit ReleaseBlockEventArgs(::Block* block_) : block(block_) {}

    ::Block* Block() const { return block; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("block", block); }

private:
    ::Block* block;
};
