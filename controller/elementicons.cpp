/*
 * Paints the explorer's fixed 18 by 18 pictures in code, and finds, loads and caches the icon
 * files of elements. The constructor fills the first 52 slots and later pictures are appended
 * behind them; nothing here removes one, so an index once handed out stays valid. ElementIconIndex
 * walks an element's base chain, builds candidate paths and sends them through the path cache to
 * AddIconFile, which fits the picture into a slot and appends it. A search that finds nothing ends
 * in a fallback index.
 */
#include "controller/elementicons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include "elements/elementmap.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "uikit/actionicons.h"
#include "uikit/bitmaps.h"

namespace qx {

namespace {

bool IsFileAt(const std::string& studioPath) {
  return QFileInfo(ToQString(ToNativePath(studioPath))).isFile();
}

constexpr QRgb kFuchsia = 0xFFFF00FF;
// Slots 0 to 51 are reserved, so the first added picture gets index 52. A new case in
// StandardPicture beyond 51 needs this raised too.
constexpr int kStandardCount = 52;

// A sheet of paper with a folded corner.
void DrawSheet(QPainter& p, const QColor& fill, const QColor& edge) {
  QPainterPath path;
  path.moveTo(4, 1.5);
  path.lineTo(11.5, 1.5);
  path.lineTo(14.5, 4.5);
  path.lineTo(14.5, 16.5);
  path.lineTo(4, 16.5);
  path.closeSubpath();
  p.setPen(edge);
  p.setBrush(fill);
  p.drawPath(path);
  // The two inner edges of the fold; with the slanted side of the outline they close its triangle.
  p.drawLine(QPointF(11.5, 1.5), QPointF(11.5, 4.5));
  p.drawLine(QPointF(11.5, 4.5), QPointF(14.5, 4.5));
}

void DrawLines(QPainter& p, const QColor& color) {
  p.setPen(color);
  for (int y = 7; y <= 13; y += 3) p.drawLine(6, y, 12, y);
}

// Pages out of the build are drawn grey with a red stroke.
void DrawExcludedMark(QPainter& p) {
  p.setPen(QPen(QColor(200, 0, 0), 1.6));
  p.drawLine(QPointF(2, 16), QPointF(16, 2));
}

// Badge 0 adds nothing to the plain page. The red stroke is drawn last so that it lies over the
// badge as well.
void DrawPage(QPainter& p, bool included, int badge) {
  DrawSheet(p, included ? QColor(255, 255, 255) : QColor(215, 215, 215), QColor(70, 90, 140));
  DrawLines(p, included ? QColor(60, 110, 200) : QColor(140, 140, 140));
  p.setPen(Qt::NoPen);
  switch (badge) {
    case 1:  // variant: a small flag
      p.setBrush(included ? QColor(0, 150, 70) : QColor(120, 120, 120));
      p.drawRect(1, 9, 6, 4);
      p.setPen(QColor(40, 40, 40));
      p.drawLine(1, 9, 1, 17);
      break;
    case 2:  // configuration: a gear wheel
      p.setBrush(included ? QColor(0, 130, 60) : QColor(120, 120, 120));
      p.drawEllipse(QPointF(6, 12), 4, 4);
      // Has to follow the coloured disc, since it paints the hole into it.
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(6, 12), 1.5, 1.5);
      break;
    case 3:  // AJAX source: two arrows
      p.setPen(QPen(included ? QColor(230, 120, 0) : QColor(120, 120, 120), 1.5));
      p.drawLine(1, 11, 8, 11);
      p.drawLine(6, 9, 8, 11);
      p.drawLine(1, 14, 8, 14);
      p.drawLine(1, 14, 3, 16);
      break;
    default: break;
  }
  if (!included) DrawExcludedMark(p);
}

void DrawProject(QPainter& p) {
  p.setPen(QColor(30, 60, 120));
  p.setBrush(QColor(90, 140, 220));
  p.drawRect(2, 6, 14, 10);
  p.setBrush(QColor(150, 190, 250));
  p.drawRect(1, 3, 16, 3);
}

void DrawSite(QPainter& p) {
  p.setPen(QColor(20, 80, 140));
  p.setBrush(QColor(120, 190, 240));
  p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
  // Without a brush the narrow ellipse is a meridian; a filled one would cover the globe.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(9, 9), 3.5, 7.5);
  p.drawLine(2, 9, 16, 9);
  p.setBrush(QColor(70, 160, 70));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(6, 6), 2.5, 2);
}

void DrawFolder(QPainter& p, const QColor& fill) {
  p.setPen(QColor(150, 110, 0));
  p.setBrush(fill.darker(110));
  p.drawRect(1, 4, 7, 3);
  p.setBrush(fill);
  p.drawRect(1, 6, 16, 10);
}

void DrawTemplate(QPainter& p) {
  DrawSheet(p, QColor(245, 235, 255), QColor(110, 50, 150));
  p.setPen(QColor(110, 50, 150));
  p.setBrush(QColor(200, 170, 230));
  p.drawRect(6, 6, 6, 3);
  p.drawRect(6, 11, 6, 3);
}

// The case numbers are list positions and must agree with the image constants the node builders
// pass. An index with neither a case nor a row in the element map gives a fully transparent
// picture, which still takes its slot so that later ones do not shift.
QImage StandardPicture(int index) {
  QImage image(18, 18, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, which would show wherever nothing is painted.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 0: DrawProject(p); break;
    case 1: DrawPage(p, true, 0); break;
    case 2: DrawPage(p, true, 1); break;
    case 14: DrawSite(p); break;
    case 32: DrawFolder(p, QColor(250, 210, 80)); break;
    case 33:
      DrawSheet(p, Qt::white, QColor(110, 110, 110));
      DrawLines(p, QColor(170, 170, 170));
      break;
    case 37: DrawPage(p, false, 0); break;
    case 38: DrawPage(p, false, 1); break;
    case 43: DrawTemplate(p); break;
    case 48: DrawPage(p, true, 2); break;
    case 49: DrawPage(p, false, 2); break;
    case 50: DrawPage(p, true, 3); break;
    case 51: DrawPage(p, false, 3); break;
    default:
      // The element map's icons: the pictures the palette shows for the kinds.
      for (const TElementMapRow& r : ElementMap()) {
        if (r.Icon != index) continue;
        ElementKindIcon(r.Kind).paint(&p, QRect(0, 0, 18, 18));
        break;
      }
      break;
  }
  return image;
}

std::string CacheKey(const std::string& fileName) {
  return LowerCase(Trim(fileName));
}

}  // namespace

TExplorerImageList::TExplorerImageList() {
  // QPixmap needs a running QGuiApplication, so the list cannot be built before there is one.
  images_.reserve(kStandardCount);
  for (int i = 0; i < kStandardCount; ++i) images_.push_back(QPixmap::fromImage(StandardPicture(i)));
}

int TExplorerImageList::Add(const QImage& image, QRgb mask) {
  // Converted first, because a format without alpha could not hold the transparent pixels.
  images_.push_back(QPixmap::fromImage(WithoutColor(image.convertToFormat(QImage::Format_ARGB32), mask)));
  return Count() - 1;
}

QImage TExplorerImageList::Image(int index) const {
  if (index < 0 || index >= Count()) return {};
  return images_[index].toImage();
}

QPixmap TExplorerImageList::Pixmap(int index) const {
  if (index < 0 || index >= Count()) return {};
  return images_[index];
}

int TExplorerImageList::FindIconIndex(const std::string& fileName, int defaultIndex) const {
  const auto it = iconCache_.find(CacheKey(fileName));
  return it != iconCache_.end() && it->second >= 0 ? it->second : defaultIndex;
}

// A failed load is not cached, so the next call tries the disk again. The original spelling is
// used for loading; the lower-case key serves the cache alone.
int TExplorerImageList::AddIconFile(const std::string& fileName) {
  const std::string key = CacheKey(fileName);
  if (key.empty()) return -1;
  if (const auto it = iconCache_.find(key); it != iconCache_.end()) return it->second;
  const QString native = ToQString(ToNativePath(Trim(fileName)));
  QImage picture;
  if (!picture.load(native)) return -1;
  ++filesRead_;
  const int w = Width(), h = Height();
  QImage fitted(w, h, QImage::Format_ARGB32);
  QRgb mask;
  // Too large in one direction is enough for stretching, and the proportions are not kept: 36 by
  // 18 is squeezed to 18 by 18.
  if (picture.isNull() || picture.width() > w || picture.height() > h) {
    mask = kFuchsia;
    fitted.fill(mask);
    QPainter p(&fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, w, h), picture);
  } else {
    // The picture's own transparent colour around it.
    mask = TransparentColorOf(picture) | 0xFF000000;
    // The alpha bits forced on above make the border opaque in exactly the mask colour, so Add
    // clears it.
    fitted.fill(mask);
    QPainter p(&fitted);
    // Integer halves: a 16 by 16 picture lands at (1, 1), and one 15 wide has 1 free column on the
    // left and 2 on the right.
    p.drawImage((w - picture.width()) / 2, (h - picture.height()) / 2, picture);
  }
  const int index = Add(fitted, mask);
  if (index >= 0) iconCache_[key] = index;
  return index;
}

namespace {

// The definition's file, absolute; empty for none.
std::string DefinitionPath(const TBaseElement* element) {
  // Kept in its case: the disk tells names apart by case.
  std::string d = Trim(element->GetDefinitionFile());
  // A leading colon or backslash marks a path the project resolver has to expand; others are
  // returned as stored.
  if (!d.empty() && (d.front() == ':' || d.front() == '\\')) d = ResolveProjectPath(d, false);
  return d;
}

// An "iconfile" value made absolute; empty when it is not accepted.
std::string IconFilePath(const std::string& value, const std::string& definition) {
  std::string v = Trim(value);
  if (v.empty()) return {};
  if (v.front() == ':' || v.front() == '\\') return NormalizePath(ResolveProjectPath(v, false));
  // Icons name files beside the definition, never a place of their own.
  if (PathHasDrive(v)) return {};
  if (definition.empty()) return {};
  while (!v.empty() && v.front() == '\\') v.erase(0, 1);
  // Nothing is put between the two parts, so this relies on ExtractFilePath keeping the final
  // separator.
  return NormalizePath(ExtractFilePath(definition) + v);
}

// The first property found decides even when its value is blank, so a blank "iconfile" hides
// "component.iconfile".
std::string IconFileValue(const TBaseElement* element) {
  for (const char* path : {"iconfile", "component.iconfile"})
    if (const TProperty* p = element->FindByPath(path)) return p->GetValue();
  return {};
}

}  // namespace

// The nearest definition wins over its bases. A null element skips the loop and gets defaultIndex
// back, even a negative one.
int TExplorerImageList::ElementIconIndex(TBaseElement* element, int defaultIndex) {
  int fallback = defaultIndex;
  if (fallback < 0 && element) fallback = ElementIconByKind(element->GetElementType());
  try {
    // The cache is asked before the disk, so an icon already loaded costs no file access.
    const auto tryFile = [this](const std::string& file) {
      if (file.empty()) return -1;
      const int cached = FindIconIndex(file, -1);
      if (cached >= 0) return cached;
      if (!IsFileAt(file)) return -1;
      return AddIconFile(file);
    };
    for (TBaseElement* e = element; e; e = e->GetBase()) {
      const std::string d = DefinitionPath(e);
      const std::string value = IconFileValue(e);
      if (!Trim(value).empty()) {
        const int index = tryFile(IconFilePath(value, d));
        if (index >= 0) return index;
      }
      // Also reached when the "iconfile" value led nowhere. The suffix is appended, not exchanged:
      // "box.def" looks for "box.def.icon".
      if (!d.empty()) {
        const int index = tryFile(d + ".icon");
        if (index >= 0) return index;
      }
      // An element that is its own base would keep the loop running forever.
      if (e->GetBase() == e) break;
    }
  } catch (const std::exception& ex) {
    // A lookup that throws is logged and costs the element its own icon, not the caller's work.
    GetEventHandler()->AddEvent(ex.what(), 0);
  }
  return fallback;
}

QImage TExplorerImageList::ElementIconBitmap(TBaseElement* element) {
  const int index = ElementIconIndex(element, 0);
  // The default passed is 0, so 0 means that nothing was found and the project picture never comes
  // back from here.
  if (index <= 0 || index >= Count()) return {};
  QImage image(Width(), Height(), QImage::Format_ARGB32);
  image.fill(kFuchsia);
  QPainter p(&image);
  p.drawPixmap(0, 0, images_[index]);
  return image;
}

}  // namespace qx
