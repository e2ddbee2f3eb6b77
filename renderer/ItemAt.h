#pragma once

#include "engine/LabelFormat.h"

// The index of the topmost item of the format at a point of the label, in
// millimetres from its top-left corner; -1 where there is none. Thin lines and
// texts without a box get a margin so that a click finds them.
int ItemAt(const engine::LabelFormat& format, double x, double y);
