#pragma once

#include "pictures/DiagramGeometry.h"

#include <QImage>
#include <QSize>
#include <QString>

// The structural diagram of the ИКМ-30 decoder that the scheme window shows
// under its block buttons.
namespace pictures {

// The stored picture's size. The scheme window's diagram panel shows only
// DecoderDiagramShownRegion of it (DiagramGeometry.h, with the blocks and
// lines drawn there); everything outside that region is plain ground.
inline constexpr QSize DecoderDiagramSize{959, 719};

// The diagram drawn at the given device pixel ratio: an opaque image of
// DecoderDiagramSize times the ratio in physical pixels, carrying that ratio,
// stored with a colour table (Format_Indexed8) where its colours fit one.
// At ratio 1 it is the reference bitmap, pixel for pixel: teal ground, grey
// blocks, navy lines, arrowheads and serif captions. Coordinates inside the
// shown region are the diagram panel's plus the region's top-left corner.
// Returns a null image for a non-positive ratio.
QImage decoderDiagram(qreal devicePixelRatio = 1.0);

// The diagram in words, for those who cannot see it: its blocks from the
// input to the output and what each line between them carries.
QString decoderDiagramDescription();

} // namespace pictures
