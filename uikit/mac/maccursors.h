#pragma once
// Cursor numbers of the class library for the mac-style controls that
// publish a cursor: 0 the default, negative numbers the built-in shapes,
// -8914 the colour picker of the colour palette, positive numbers the
// studio's own screen cursors.

#include <QCursor>

namespace qx {

using TCursor = int;

constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crColorPicker = -8914;

// The shape of a cursor number; unknown numbers give the arrow.
QCursor MacCursor(TCursor cursor);

}  // namespace qx
