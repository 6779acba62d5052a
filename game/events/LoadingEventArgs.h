// Argument record of the loading progress event (the other loading, sound, ads and
// services events carry no arguments).
#pragma once

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"

class LoadingEventArgs : public EventArgs {
public:
    explicit LoadingEventArgs(float progress_) : progress(progress_) {}

    float Progress() const { return progress; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("progress", progress); }

private:
    float progress;  // 0 to 1
};
