#pragma once

#include <QPoint>
#include <QRect>

#include <array>
#include <cstddef>

// Where the structural diagram of the decoder has its blocks and lines. The
// picture draws from these, and the scheme window's run moves its labels
// along the same lines, so the two cannot drift apart.
//
// Everything is in the diagram panel's coordinates. A column or a row is that
// of a one-pixel line; a block's rectangle is its outline, edges included.
namespace pictures {

// The part of the stored picture that the scheme window's diagram panel
// shows: the panel's (0, 0) is this region's top-left corner in the picture.
// Everything outside it is plain ground.
inline constexpr QRect DecoderDiagramShownRegion{150, 128, 510, 385};

namespace diagram {

// --- Blocks, from the input to the output -----------------------------------

inline constexpr QRect Converter{QPoint(82, 344), QPoint(425, 375)};
inline constexpr QRect Register{QPoint(82, 272), QPoint(425, 303)};
// The expander's body. Its upper edge is a comb: a tooth seven pixels wide,
// from ExpanderCombTop down into the body, centred under each of its first
// eleven outputs.
inline constexpr QRect Expander{QPoint(131, 206), QPoint(409, 231)};
inline constexpr int ExpanderCombTop = 200;
inline constexpr int ExpanderToothHalfWidth = 3;
inline constexpr QRect SelectionLogic{QPoint(90, 144), QPoint(409, 175)};
// The two reference-signal formers, side by side on the same rows.
inline constexpr QRect Former1{QPoint(170, 80), QPoint(264, 110)};
inline constexpr QRect Former2{QPoint(299, 80), QPoint(393, 110)};
static_assert(Former1.top() == Former2.top() && Former1.bottom() == Former2.bottom());
// The amplifier, a triangle pointing right: its outline runs through the
// pixels of this rectangle's two left corners and through the middle of its
// right side, the tip. (Rasterised, the top corner lands a row lower.)
inline constexpr QRect Amplifier{QPoint(394, 16), QPoint(441, 63)};

// --- The lines the signals travel along -------------------------------------
//
// Lines that enter a block end in an arrowhead whose tip is the given column
// or row; where a line leaves a block is the drawing's concern, the block
// hides it.

// The input, from its left end along one row to the converter.
inline constexpr int InputRow = 360;
inline constexpr int InputLeft = 8;
inline constexpr int InputTip = Converter.left() - 2;

// Converter to register: one line per code symbol, a1 to a8, upwards.
inline constexpr std::array<int, 8> ConverterOutputColumns{115, 162, 202, 242, 282, 322, 362, 402};
inline constexpr int ConverterOutputTip = Register.bottom() + 2;

// Register to expander: the lines of a2 to a8, upwards. (The sixth of them,
// a7's, stands two columns left of the 40-pixel pitch of the others.)
inline constexpr std::array<int, 7> RegisterOutputColumns{154, 194, 234, 274, 314, 352, 394};
inline constexpr int RegisterOutputTip = Expander.bottom() + 2;

// The first symbol's line passes left of the expander, from the register
// straight up to the selection logic. Below the register a1 comes on the
// converter's first output, a column to the right of it.
inline constexpr int FirstSymbolColumn = 114;
inline constexpr int FirstSymbolTip = SelectionLogic.bottom() + 2;

// Expander to selection logic: b1 to b11 rise from the comb's teeth, b12 from
// the expander's right end, which it leaves along ExpanderOutputRow.
inline constexpr std::array<int, 12> ExpanderOutputColumns{155, 178, 202, 226, 250, 275,
                                                           298, 322, 346, 370, 394, 419};
inline constexpr std::size_t ExpanderCombTeeth = 11;
inline constexpr int ExpanderOutputRow = 217;
inline constexpr int ExpanderOutputTip = SelectionLogic.bottom() + 2;

// Selection logic to the formers: twelve lines into each, eight columns apart.
inline constexpr int FormerInputPitch = 8;
inline constexpr std::array<int, 12> formerInputs(int first) {
    std::array<int, 12> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = first + FormerInputPitch * static_cast<int>(i);
    return columns;
}
inline constexpr std::array<int, 12> Former1InputColumns = formerInputs(170);
inline constexpr std::array<int, 12> Former2InputColumns = formerInputs(306);
// Three rows below the formers, where the other tips stand two below.
inline constexpr int FormerInputTip = Former1.bottom() + 3;

// Each former's output rises from its top and turns right along an input row
// of the amplifier: ФЭС 1 into the direct input, ФЭС 2 into the inverting one,
// whose arrowhead stops at the inversion circle in front of the amplifier.
inline constexpr int Former1OutputColumn = 210;
inline constexpr int Former2OutputColumn = 346;
inline constexpr int DirectInputRow = 32;
inline constexpr int InvertingInputRow = 48;
inline constexpr int DirectInputTip = Amplifier.left() - 1;
inline constexpr int InversionCircleRadius = 3;
inline constexpr int InvertingInputTip = Amplifier.left() - 2 * InversionCircleRadius - 1;

// The output, from under the amplifier along one row to the right.
inline constexpr int OutputRow = 40;
inline constexpr int OutputLeft = 426;
inline constexpr int OutputTip = 495;

} // namespace diagram
} // namespace pictures
