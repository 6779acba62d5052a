// The pooled-object component: ids come from one process-wide counter.
#include "game/track/PoolObj.h"

PoolObj::PoolObj(::PoolObjType type_, int index_) : id(NumInstances++), type(type_), index(index_) {}
