#pragma once

#include "reports/Page.h"

namespace versatio::reports {

// Text measured in millimetres against a fixed 1200 dpi reference, so the
// layout is the same whatever device later shows it. Needs a QGuiApplication.
namespace TextMetrics {

inline constexpr double kReferenceDpi = 1200.0;

double lineHeight(const Font &font);
double width(const QString &text, const Font &font);
// The text broken into the lines it takes in a box `widthMm` wide; explicit
// line feeds always break. With wrap == false only the line feeds break.
QStringList lines(const QString &text, const Font &font, double widthMm, bool wrap = true);

} // namespace TextMetrics
} // namespace versatio::reports
