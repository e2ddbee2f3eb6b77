#pragma once

#include <QImage>

#include "engine/LabelFormat.h"

struct PreparedLabel;
class LabelPainter;

// A white image of one label, width by height of the format (the gap left out),
// at dpi dots per inch: the same dots the engine puts on a page at that resolution.
QImage BlankLabelImage(const engine::LabelFormat& format, int dpi);

// The label drawn on a blank image.
QImage RenderLabel(const engine::LabelFormat& format, const LabelPainter& painter,
                   const PreparedLabel& label, int dpi);
