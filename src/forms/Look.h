#pragma once

#include <QColor>
#include <QLatin1String>

// The classic look the windows and the pictures are described in: the
// colours by their classic names and the font families by theirs. Both are
// plain constants, so the pictures, which draw without a widget, use them
// as freely as the windows do; what a family becomes here is
// forms/Fonts.h's matter.
namespace forms {

// Classic colour names (RGB).
namespace colors {
inline constexpr QColor Black{0x00, 0x00, 0x00};
inline constexpr QColor Maroon{0x80, 0x00, 0x00};
inline constexpr QColor Green{0x00, 0x80, 0x00};
inline constexpr QColor Navy{0x00, 0x00, 0x80};
inline constexpr QColor Teal{0x00, 0x80, 0x80};
inline constexpr QColor Gray{0x80, 0x80, 0x80};
inline constexpr QColor Silver{0xC0, 0xC0, 0xC0};
inline constexpr QColor Red{0xFF, 0x00, 0x00};
inline constexpr QColor Lime{0x00, 0xFF, 0x00};
inline constexpr QColor Yellow{0xFF, 0xFF, 0x00};
inline constexpr QColor Blue{0x00, 0x00, 0xFF};
inline constexpr QColor White{0xFF, 0xFF, 0xFF};
} // namespace colors

// The classic font families, by the names the descriptions give them.
namespace families {
inline constexpr QLatin1String MsSansSerif{"MS Sans Serif"};
inline constexpr QLatin1String Arial{"Arial"};
inline constexpr QLatin1String CourierNew{"Courier New"};
inline constexpr QLatin1String Courier{"Courier"};
inline constexpr QLatin1String TimesNewRoman{"Times New Roman"};
inline constexpr QLatin1String SmallFonts{"Small Fonts"};
inline constexpr QLatin1String Symbol{"Symbol"};
inline constexpr QLatin1String Peterburg{"Peterburg"};
} // namespace families

} // namespace forms
