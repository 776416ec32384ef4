/*
 * Turns loosely written attribute texts into stored values, computes control heights from font
 * measurements and wraps the painting primitives that the simulators draw with. The functions keep
 * no state of their own: the Apply functions write through the caller's string, and the dock and
 * colour helpers read or write the widget itself. For an element family, its own GetColor and
 * SetAlign are used instead of the palette and the plain control align. The drawing helpers take
 * their colours through PaintColor and do nothing for an empty rectangle.
 */
#include "elements/formcontrolrules.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "elements/elementfamily.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

// A character height of 13 with border 1 gives 12 + 9 + 2 = 23, because half of 12 is below the
// minimum of 9. A height of 21 gives 20 + 10 + 2 = 32, the first case where the half exceeds the
// minimum.
int FormLineBoxHeight(int charHeight, int borderWidth) {
  const int h1 = charHeight - 1;
  return h1 + std::max(9, h1 / 2) + 2 * borderWidth;
}

int FontCellHeight(const QFont& font) {
  const QFontMetrics fm(font);
  return fm.ascent() + fm.descent();
}

int FormEditHeight(const QFont& font, bool ctl3D, int borderWidth) {
  // New-style controls: the frame takes 8 (6 without the 3-D look) border heights.
  const int frame = (ctl3D ? 8 : 6) * kSystemBorderHeight;
  // A cell height of 13 with border 1 gives 8 + 13 + 2 - 2 = 21 with the 3-D look and 19 without
  // it.
  return frame + FontCellHeight(font) + 2 * borderWidth - 2;
}

bool ApplyTabIndexText(const QString& text, QString& stored) {
  if (text.trimmed().isEmpty()) {
    if (stored.isEmpty()) return false;
    stored.clear();
    return true;
  }
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 32767) return false;
  // The raw texts are compared, not the numbers, so going from "5" to " 5" counts as a change
  // although both parse to 5.
  if (stored == text) return false;
  stored = text;
  return true;
}

TAlignment AlignmentFromWord(const QString& word) {
  const QString w = word.trimmed();
  if (w.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0) return taCenter;
  if (w.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) return taRightJustify;
  return taLeftJustify;
}

QString AlignmentWord(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return QStringLiteral("right");
    case taCenter: return QStringLiteral("center");
    default: return QStringLiteral("left");
  }
}

bool ApplyVAlignText(const QString& text, QString& stored) {
  const QString w = text.trimmed().toLower();
  if (w != QLatin1String("baseline") && w != QLatin1String("bottom") && w != QLatin1String("middle") &&
      w != QLatin1String("top"))
    return false;
  if (stored == text) return false;
  stored = text;
  return true;
}

QString ButtonKindCaption(const QString& kind) {
  const QString w = kind.trimmed().toLower();
  if (w == QLatin1String("normal")) return QStringLiteral("Normal");
  if (w == QLatin1String("reset")) return QStringLiteral("Reset");
  if (w == QLatin1String("submit")) return QStringLiteral("Submit");
  return {};
}

bool IsButtonKind(const QString& kind) {
  // Recognition rests on the caption table above, so a kind added there is accepted here too,
  // provided its caption is not empty.
  return !ButtonKindCaption(kind).isEmpty();
}

TColor NeighbourColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // Steps down by one, or up from black, so the result stays a valid colour: 255 gives 254 and 0
  // gives 1. System colours are resolved to RGB first, since their own values are not colour
  // components.
  const TColor n = rgb == 0 ? 1 : rgb - 1;
  return n < 0 ? 0 : n;
}

QString DockWordOf(const QWidget* control) {
  if (!control) return QStringLiteral("none");
  return ToQString(DockToText(ControlAlign(control)));
}

void SetDockWord(QWidget* control, const QString& word) {
  if (!control) return;
  const TAlign align = static_cast<TAlign>(TextToDock(FromQString(word)));
  if (TElementFamily* family = AsElementFamily(control))
    family->SetAlign(align);
  else
    SetControlAlign(control, align);
}

static QString nativeOf(const QString& path) {
  return ToQString(ToNativePath(FromQString(path)));
}

bool PictureFileExists(const QString& path) {
  if (path.trimmed().isEmpty()) return false;
  const QFileInfo info(nativeOf(path));
  return info.exists() && info.isFile();
}

bool LoadPictureFile(const QString& path, QImage& image) {
  QImageReader reader(nativeOf(path));
  // Decoding goes into a local image, so a failed read cannot overwrite the caller's picture.
  QImage read = reader.read();
  if (read.isNull()) return false;
  image = read;
  return true;
}

TColor ParentColorOf(const QWidget* control, TColor fallback) {
  const QWidget* parent = control ? control->parentWidget() : nullptr;
  if (!parent) return fallback;
  if (const TElementFamily* family = AsElementFamily(parent)) return family->GetColor();
  return QColorToColor(parent->palette().color(QPalette::Window));
}

QColor PaintColor(TColor color) {
  if (color == clNone) return QColor(0, 0, 0);
  return ColorToQColor(color);
}

void Frame3D(QPainter& painter, QRect& r, TColor topLeft, TColor bottomRight) {
  if (r.width() <= 0 || r.height() <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(PaintColor(topLeft), 1));
  painter.drawLine(r.left(), r.top(), r.right(), r.top());
  painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
  // Drawn second, this colour also takes the top right and bottom left corners, which both pairs
  // of lines share.
  painter.setPen(QPen(PaintColor(bottomRight), 1));
  painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
  painter.restore();
  // Because the caller's rectangle shrinks, repeated calls nest their frames: 10 x 10 becomes 8 x
  // 8, then 6 x 6.
  r.adjust(1, 1, -1, -1);
}

void FillRect(QPainter& painter, const QRect& r, TColor color) {
  if (r.width() <= 0 || r.height() <= 0) return;
  painter.fillRect(r, PaintColor(color));
}

void DrawLineText(QPainter& painter, const QRect& r, const QString& text, int horizontal, bool vCenter, TColor color) {
  if (r.width() <= 0 || r.height() <= 0 || text.isEmpty()) return;
  int flags = Qt::TextSingleLine;
  flags |= horizontal == tpRight ? Qt::AlignRight : horizontal == tpCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  flags |= vCenter ? Qt::AlignVCenter : Qt::AlignTop;
  painter.save();
  painter.setPen(PaintColor(color));
  // Intersecting keeps a clip the caller has already set, while text wider than the rectangle is
  // cut at its edge.
  painter.setClipRect(r, Qt::IntersectClip);
  painter.drawText(r, flags, text);
  painter.restore();
}

}  // namespace qx
