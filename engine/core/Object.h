// Instance identifiers shared by every engine object: unique per process, never reused.
#pragma once

namespace engine {

int nextInstanceId();

}  // namespace engine
