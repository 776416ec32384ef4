#include "inspector/imagemapper.h"

#include <QCursor>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {

QPainter::CompositionMode PenModeToComposition(TEPenMode mode) {
  switch (mode) {
    case TEPenMode::pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case TEPenMode::pmXor: return QPainter::RasterOp_SourceXorDestination;
    case TEPenMode::pmCopy: break;
  }
  return QPainter::CompositionMode_SourceOver;
}

namespace {

// The two cursors of the control, made once from the program's resources.
const QCursor& PenCursor() {
  static const QCursor cursor(QPixmap(":/qx/TEIMGMAPPEN"), 1, 1);
  return cursor;
}
const QCursor& DotMoveCursor() {
  static const QCursor cursor(QPixmap(":/qx/TEIMGMAP_DOTMOVE"), 8, 8);
  return cursor;
}

QRect NormBox(const TEMapLine* line) {
  const auto& pts = line->Points();
  const int x0 = pts[0]->X(), y0 = pts[0]->Y(), x1 = pts[1]->X(), y1 = pts[1]->Y();
  return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));
}

// The four corners top left, top right, bottom right, bottom left of the box
// from (l, t) to (r, b).
std::vector<QPoint> Corners(int l, int t, int r, int b) {
  return {{l, t}, {r, t}, {r, b}, {l, b}};
}

bool InEllipse(const QRectF& r, QPointF p) {
  if (r.width() <= 0 || r.height() <= 0) return false;
  const double rx = r.width() / 2, ry = r.height() / 2;
  const double dx = (p.x() - r.center().x()) / rx, dy = (p.y() - r.center().y()) / ry;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace

// --- points ---------------------------------------------------------------

void TEMapPoint::SetX(int x) {
  if (x_ == x) return;
  x_ = x;
  Changed();
}
void TEMapPoint::SetY(int y) {
  if (y_ == y) return;
  y_ = y;
  Changed();
}
void TEMapPoint::Assign(const TEMapPoint& other) {
  x_ = other.x_;
  y_ = other.y_;
  Changed();
}
std::string TEMapPoint::DisplayName() const {
  return std::to_string(x_) + ", " + std::to_string(y_);
}
void TEMapPoint::Changed() {
  if (owner_) owner_->Update();
}

TEMapPoint* TEMapPointList::AddPoint(int x, int y) {
  return InsertPoint(Count(), x, y);
}

TEMapPoint* TEMapPointList::InsertPoint(int index, int x, int y) {
  const bool wasLocked = locked_;
  locked_ = true;
  auto p = std::make_unique<TEMapPoint>(this);
  p->SetX(x);
  p->SetY(y);
  index = std::clamp(index, 0, Count());
  TEMapPoint* raw = p.get();
  items_.insert(items_.begin() + index, std::move(p));
  locked_ = wasLocked;
  Update();
  return raw;
}

void TEMapPointList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  Update();
}

void TEMapPointList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Update();
}

void TEMapPointList::LockRepaint() {
  if (locked_) return;
  locked_ = true;
  Update();
}

void TEMapPointList::UnlockRepaint() {
  if (!locked_) return;
  locked_ = false;
  Update();
}

void TEMapPointList::Update() {
  // While locked the shape still counts as changed, it only does not repaint.
  if (!owner_) return;
  if (locked_) {
    if (owner_->Owner() && owner_->Owner()->Owner()) owner_->Owner()->Owner()->SetModified(true);
    return;
  }
  owner_->Changed();
}

// --- URL ----------------------------------------------------------------

void TEMapURL::Set(std::string& field, const std::string& v) {
  if (field == v) return;
  field = v;
  if (owner_ && owner_->Owner() && owner_->Owner()->Owner()) owner_->Owner()->Owner()->SetModified(true);
}

void TEMapURL::Assign(const TEMapURL& other) {
  SetServer(other.server_);
  SetLocation(other.location_);
  SetURLType(other.urlType_);
  SetTarget(other.target_);
}

// --- shape --------------------------------------------------------------

TEMapLine::TEMapLine(TEMapLines* owner) : owner_(owner), points_(this), url_(this) {
  TVantorMapper* m = owner_ ? owner_->Owner() : nullptr;
  TELineDefaults d;
  if (m) d = m->Defaults();
  lineColor_ = d.LineColor;
  penMode_ = d.PenMode;
  penSize_ = std::clamp(d.PenSize, 1, 50);
  penStyle_ = d.PenStyle;
  pointColor_ = d.PointColor;
  pointFrame_ = d.PointFrame;
  pointSize_ = d.PointSize;
  radius_ = d.Radius;
  showLine_ = true;
}

TEMapLine::~TEMapLine() {
  if (owner_ && owner_->Owner()) owner_->Owner()->LineDestroyed(this);
}

void TEMapLine::Changed() {
  if (owner_) owner_->Update(this);
}

void TEMapLine::SetSeriesType(TEMapType t) {
  if (type_ == t) return;
  type_ = t;
  Changed();
}

void TEMapLine::SetShowPoints(bool on) {
  bool changed = showPoints_ != on;
  showPoints_ = on;
  TVantorMapper* m = owner_ ? owner_->Owner() : nullptr;
  if (on && m && !m->MultiSelect()) {
    for (int i = 0; i < owner_->Count(); ++i) {
      TEMapLine* other = (*owner_)[i];
      if (other != this && other->showPoints_) {
        other->showPoints_ = false;
        changed = true;
      }
    }
  }
  // Marker visibility is no change of the map.
  if (changed && m && !m->Destroying()) m->update();
}

void TEMapLine::SetShowLine(bool on) {
  if (showLine_ == on) return;
  showLine_ = on;
  Changed();
}
void TEMapLine::SetLineColor(QColor c) {
  if (lineColor_ == c) return;
  lineColor_ = c;
  Changed();
}
void TEMapLine::SetPointColor(QColor c) {
  if (pointColor_ == c) return;
  pointColor_ = c;
  Changed();
}
void TEMapLine::SetPointFrame(QColor c) {
  if (pointFrame_ == c) return;
  pointFrame_ = c;
  Changed();
}

void TEMapLine::SetPointSize(int size) {
  if (size < 3 || size > 15) {
    ShowMessage("Point size must be between '3' and '15'", TMsgDlgType::mtError);
    return;
  }
  if (pointSize_ == size) return;
  pointSize_ = size;
  Changed();
}

void TEMapLine::SetRadius(int r) {
  const auto v = static_cast<std::uint16_t>(std::clamp(r, 0, 65535));
  if (radius_ == v) return;
  radius_ = v;
  Changed();
}
void TEMapLine::SetPenMode(TEPenMode m) {
  if (penMode_ == m) return;
  penMode_ = m;
  Changed();
}
void TEMapLine::SetPenStyle(Qt::PenStyle s) {
  if (penStyle_ == s) return;
  penStyle_ = s;
  Changed();
}
void TEMapLine::SetPenSize(int size) {
  size = std::clamp(size, 1, 50);
  if (penSize_ == size) return;
  penSize_ = size;
  Changed();
}

void TEMapLine::Assign(const TEMapLine& other) {
  points_.LockRepaint();
  points_.Clear();
  for (int i = 0; i < other.points_.Count(); ++i) points_.AddPoint(other.points_[i]->X(), other.points_[i]->Y());
  points_.UnlockRepaint();
  url_.Assign(other.url_);
  type_ = other.type_;
  showLine_ = other.showLine_;
  lineColor_ = other.lineColor_;
  pointColor_ = other.pointColor_;
  pointFrame_ = other.pointFrame_;
  pointSize_ = other.pointSize_;
  radius_ = other.radius_;
  penMode_ = other.penMode_;
  penStyle_ = other.penStyle_;
  penSize_ = other.penSize_;
  Changed();
}

std::string TEMapLine::DisplayName() const {
  switch (type_) {
    case TEMapType::mtCircle: return "Circle";
    case TEMapType::mtEllipse: return "Ellipse";
    case TEMapType::mtNone: return "None";
    case TEMapType::mtPolyLine: return "PolyLine";
    case TEMapType::mtPolygon: return "Polygon";
    case TEMapType::mtRectangle: return "Rectangle";
  }
  return "None";
}

int TEMapLine::Index() const {
  return owner_ ? owner_->IndexOf(this) : -1;
}

// --- shapes -------------------------------------------------------------

TEMapLines::~TEMapLines() {
  // The shapes' destructors must not call back into a half-gone control.
  auto items = std::move(items_);
  items.clear();
}

TEMapLine* TEMapLines::AddLine(TEMapType type) {
  const bool wasLocked = locked_;
  locked_ = true;
  items_.push_back(std::make_unique<TEMapLine>(this));
  TEMapLine* line = items_.back().get();
  line->SetSeriesType(type);
  locked_ = wasLocked;
  // A new shape is the one that shows its points.
  line->SetShowPoints(true);
  Update(nullptr);
  return line;
}

void TEMapLines::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  auto gone = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  gone.reset();
  Update(nullptr);
}

void TEMapLines::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  auto item = std::move(items_[static_cast<size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  Update(nullptr);
}

void TEMapLines::Clear() {
  if (items_.empty()) return;
  auto items = std::move(items_);
  items_.clear();
  items.clear();
  Update(nullptr);
}

void TEMapLines::Assign(const TEMapLines& other) {
  LockRepaint();
  Clear();
  for (const auto& l : other.items_) AddLine(l->SeriesType())->Assign(*l);
  UnlockRepaint();
}

int TEMapLines::IndexOf(const TEMapLine* line) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].get() == line) return i;
  return -1;
}

void TEMapLines::LockRepaint() {
  if (locked_) return;
  locked_ = true;
  Update(nullptr);
}

void TEMapLines::UnlockRepaint() {
  if (!locked_) return;
  locked_ = false;
  Update(nullptr);
}

void TEMapLines::Update(TEMapLine* item) {
  if (owner_) owner_->LinesChanged(item);
}

// --- control ------------------------------------------------------------

TVantorMapper::TVantorMapper(QWidget* parent) : QWidget(parent), lines_(std::make_unique<TEMapLines>(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  resize(100, 100);
  color_ = palette().color(QPalette::Base);
}

TVantorMapper::~TVantorMapper() {
  destroying_ = true;
  lines_.reset();
}

void TVantorMapper::LinesChanged(TEMapLine* item) {
  if (destroying_) return;
  // Every change of a shape or of the collection counts; the locks only hold the repaint.
  if (!loading_) modified_ = true;
  (void)item;
  if (!lines_ || !lines_->RepaintLocked()) update();
}

void TVantorMapper::LineDestroyed(TEMapLine* line) {
  if (destroying_ || !lines_) return;
  if (currentLine_ >= 0 && currentLine_ < lines_->Count() && (*lines_)[currentLine_] == line) currentLine_ = -1;
}

QRect TVantorMapper::ClientRect() const {
  return QRect(0, 0, std::max(0, width() - 2 * borderWidth_), std::max(0, height() - 2 * borderWidth_));
}

QPoint TVantorMapper::ToClient(QPointF widgetPos) const {
  return QPoint(static_cast<int>(widgetPos.x()) - borderWidth_, static_cast<int>(widgetPos.y()) - borderWidth_);
}

QPoint TVantorMapper::Clamp(QPoint p) const {
  // Clipping the cursor to the client area becomes clamping the drag positions.
  const QRect r = ClientRect();
  return QPoint(std::clamp(p.x(), 0, std::max(0, r.width() - 1)), std::clamp(p.y(), 0, std::max(0, r.height() - 1)));
}

void TVantorMapper::SetSource(const std::string& fileName) {
  if (SameText(fileName, source_)) return;
  const QString native = ToQString(ToNativePath(fileName));
  if (!fileName.empty() && QFileInfo::exists(native)) {
    QImageReader reader(native);
    QImage img = reader.read();  // a GIF gives its first frame
    if (img.isNull()) {
      // The previous picture and name stay.
      return;
    }
    picture_ = std::move(img);
    source_ = fileName;
  } else {
    source_ = fileName;
    picture_ = QImage();
  }
  SetModified(true);
  AdjustToPicture();
  emit OnPictureChange(picture_);
  update();
}

void TVantorMapper::SetAutoSize(bool on) {
  autoSize_ = on;
  AdjustToPicture();
}

void TVantorMapper::AdjustToPicture() {
  if (!autoSize_ || picture_.isNull()) return;
  const int frame = 2 * borderWidth_;
  const bool width = align_ == alNone || align_ == alLeft || align_ == alRight;
  const bool height = align_ == alNone || align_ == alTop || align_ == alBottom;
  resize(width ? picture_.width() + frame : this->width(), height ? picture_.height() + frame : this->height());
}

void TVantorMapper::SetStretch(bool on) {
  stretch_ = on;
  update();
}
void TVantorMapper::SetCenter(bool on) {
  center_ = on;
  update();
}
void TVantorMapper::SetTransparent(bool on) {
  transparent_ = on;
  update();
}
void TVantorMapper::SetBorderColor(QColor c) {
  borderColor_ = c;
  update();
}
void TVantorMapper::SetBorderWidth(int w) {
  borderWidth_ = std::max(0, w);
  update();
}
void TVantorMapper::SetColor(QColor c) {
  color_ = c;
  update();
}

void TVantorMapper::SetModified(bool on) {
  if (loading_) return;
  modified_ = on;
}

void TVantorMapper::SetMultiSelect(bool on) {
  if (multiSelect_ == on) return;
  multiSelect_ = on;
  if (on) return;
  bool first = true;
  for (int i = 0; i < lines_->Count(); ++i) {
    TEMapLine* l = (*lines_)[i];
    if (!l->ShowPoints()) continue;
    if (first)
      first = false;
    else
      l->SetShowPoints(false);
  }
}

void TVantorMapper::SetItemIndex(int index) {
  if (loading_) {
    itemIndex_ = index;
    return;
  }
  if (itemIndex_ >= 0 && itemIndex_ < lines_->Count() && index == itemIndex_) return;
  const bool wasModified = modified_;
  // Hide all markers under the lock, then show the chosen shape's.
  for (int i = 0; i < lines_->Count(); ++i) (*lines_)[i]->SetShowPoints(false);
  itemIndex_ = std::clamp(index, -1, lines_->Count() - 1);
  if (itemIndex_ >= 0) (*lines_)[itemIndex_]->SetShowPoints(true);
  modified_ = wasModified;
  update();
}

void TVantorMapper::SetDrawingType(TEMapType type) {
  if (type == drawingType_) return;
  EndDrawing();
  ChangeDrawingType(type);
}

void TVantorMapper::ChangeDrawingType(TEMapType type) {
  const TEMapType old = drawingType_;
  drawingType_ = type;
  if (type != TEMapType::mtNone) emit OnDrawingStarted(type);
  if (old != TEMapType::mtNone) emit OnDrawingEnded(old);
  emit OnStateChanged(old, type);
}

void TVantorMapper::SetCurrentLine(int index) {
  if (index == currentLine_) return;
  currentLine_ = index;
  if (index < 0 || index >= lines_->Count()) {
    currentLine_ = -1;
    moving_ = false;
    emit OnLineSelected(-1, -1);
    return;
  }
  emit OnLineSelected(index, currentPoint_);
}

void TVantorMapper::SetCurrentPoint(int index) {
  if (index == currentPoint_) return;
  currentPoint_ = index;
  emit OnPointSelected(currentLine_, index);
}

int TVantorMapper::HitTestPoint(int x, int y, int& lineIndex) const {
  lineIndex = -1;
  if (!ClientRect().contains(x, y)) return -1;
  for (int i = 0; i < lines_->Count(); ++i) {
    const TEMapLine* l = (*lines_)[i];
    if (!l->ShowPoints()) continue;
    const auto& pts = l->Points();
    std::vector<QPoint> cand;
    switch (l->SeriesType()) {
      case TEMapType::mtCircle:
        if (pts.Count() >= 1) {
          const int x0 = pts[0]->X(), y0 = pts[0]->Y(), r = l->Radius() + 1;
          cand = Corners(x0, y0, x0 + r, y0 + r);
        }
        break;
      case TEMapType::mtEllipse:
      case TEMapType::mtRectangle:
        if (pts.Count() >= 2) {
          const QRect b = NormBox(l);
          cand = Corners(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
        }
        break;
      case TEMapType::mtPolyLine:
        for (int k = 0; k < pts.Count(); ++k) cand.emplace_back(pts[k]->X(), pts[k]->Y());
        break;
      case TEMapType::mtPolygon:
        if (pts.Count() >= 3)
          for (int k = 0; k < pts.Count(); ++k) cand.emplace_back(pts[k]->X(), pts[k]->Y());
        break;
      case TEMapType::mtNone: break;
    }
    const int h = l->PointSize() / 2;
    for (int k = 0; k < static_cast<int>(cand.size()); ++k) {
      const QPoint c = cand[static_cast<size_t>(k)];
      if (x >= c.x() - h && x < c.x() + h && y >= c.y() - h && y < c.y() + h) {
        lineIndex = i;
        return k;
      }
    }
  }
  return -1;
}

bool TVantorMapper::InEdgeBand(int x, int y, int x1, int y1, int x2, int y2) {
  const QPolygonF band(
      {QPointF(x1 + 2, y1 - 2), QPointF(x2 + 2, y2 - 2), QPointF(x2 - 2, y2 + 2), QPointF(x1 - 2, y1 + 2)});
  const QPointF p(x, y);
  if (band.containsPoint(p, Qt::OddEvenFill)) return true;
  // Points on the band's own edges count too.
  for (int i = 0; i < 4; ++i) {
    const QPointF a = band[i], b = band[(i + 1) % 4];
    const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    if (std::abs(cross) < 1e-9 && p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) &&
        p.y() >= std::min(a.y(), b.y()) && p.y() <= std::max(a.y(), b.y()))
      return true;
  }
  return false;
}

bool TVantorMapper::HitTestOutline(int x, int y, int& lineIndex) const {
  lineIndex = -1;
  if (!ClientRect().contains(x, y)) return false;
  for (int i = 0; i < lines_->Count(); ++i) {
    const TEMapLine* l = (*lines_)[i];
    if (!l->ShowLine()) continue;
    const auto& pts = l->Points();
    bool hit = false;
    switch (l->SeriesType()) {
      case TEMapType::mtCircle:
      case TEMapType::mtEllipse: {
        QRect box;
        if (l->SeriesType() == TEMapType::mtCircle) {
          if (pts.Count() < 1) break;
          const int x0 = pts[0]->X(), y0 = pts[0]->Y(), r = l->Radius() + 1;
          box = QRect(QPoint(x0, y0), QPoint(x0 + r, y0 + r));
        } else {
          if (pts.Count() < 2) break;
          const QRect b = NormBox(l);
          box = QRect(b.topLeft(), b.bottomRight() + QPoint(1, 1));
        }
        // Qt has no inside-frame pen style, so the ring always widens by half the pen.
        const int grow = l->PenSize() / 2 + 3;
        const QRect outer = box.adjusted(-grow, -grow, grow, grow);
        const int shrink = l->PenSize() + 6;
        const QRect inner = outer.adjusted(shrink, shrink, -shrink, -shrink);
        const QPointF p(x, y);
        hit = InEllipse(QRectF(outer.topLeft(), outer.bottomRight()), p) &&
              !InEllipse(QRectF(inner.topLeft(), inner.bottomRight()), p);
        break;
      }
      case TEMapType::mtRectangle: {
        if (pts.Count() < 2) break;
        const int x0 = pts[0]->X(), y0 = pts[0]->Y(), x1 = pts[1]->X(), y1 = pts[1]->Y();
        hit = InEdgeBand(x, y, x0, y0, x1, y0) || InEdgeBand(x, y, x1, y0, x1, y1) ||
              InEdgeBand(x, y, x1, y1, x0, y1) || InEdgeBand(x, y, x0, y1, x0, y0);
        break;
      }
      case TEMapType::mtPolyLine:
      case TEMapType::mtPolygon: {
        for (int k = 0; k + 1 < pts.Count() && !hit; ++k)
          hit = InEdgeBand(x, y, pts[k]->X(), pts[k]->Y(), pts[k + 1]->X(), pts[k + 1]->Y());
        if (!hit && l->SeriesType() == TEMapType::mtPolygon && pts.Count() >= 3) {
          const int n = pts.Count() - 1;
          hit = InEdgeBand(x, y, pts[n]->X(), pts[n]->Y(), pts[0]->X(), pts[0]->Y());
        }
        break;
      }
      case TEMapType::mtNone: break;
    }
    if (hit) {
      lineIndex = i;
      return true;
    }
  }
  return false;
}

void TVantorMapper::BringLineToFront(int index) {
  if (index < 0 || index >= lines_->Count()) return;
  const bool wasCurrent = index == currentLine_;
  lines_->Move(index, lines_->Count() - 1);
  if (wasCurrent) currentLine_ = lines_->Count() - 1;
}

void TVantorMapper::SendLineToBack(int index) {
  if (index < 0 || index >= lines_->Count()) return;
  const bool wasCurrent = index == currentLine_;
  lines_->Move(index, 0);
  if (wasCurrent) currentLine_ = 0;
}

void TVantorMapper::DeleteLine(int index) {
  if (index < 0 || index >= lines_->Count()) return;
  if (index == currentLine_) SetCurrentLine(-1);
  lines_->Delete(index);
}

void TVantorMapper::AddShape(TEMapType type, int x, int y) {
  TEMapLine* l = lines_->AddLine(type);
  l->Points().LockRepaint();
  l->Points().AddPoint(x, y);
  if (type != TEMapType::mtCircle) l->Points().AddPoint(x, y);
  l->Points().UnlockRepaint();
  SetCurrentLine(lines_->Count() - 1);
  SetCurrentPoint(0);
}

int TVantorMapper::SelectPointAt(int x, int y) {
  int line = -1;
  const int pt = HitTestPoint(x, y, line);
  SetCurrentLine(pt >= 0 ? line : -1);
  SetCurrentPoint(pt);
  return pt;
}

bool TVantorMapper::SelectOutlineAt(int x, int y) {
  int line = -1;
  if (!HitTestOutline(x, y, line)) return false;
  SetCurrentLine(line);
  return true;
}

void TVantorMapper::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(e);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  Press(ToClient(e->position()));
}

void TVantorMapper::Press(QPoint pos) {
  buttonHeld_ = true;
  downPos_ = pos;
  pressAppended_ = false;
  const int x = pos.x(), y = pos.y();
  switch (drawingType_) {
    case TEMapType::mtCircle:
    case TEMapType::mtEllipse:
    case TEMapType::mtRectangle: AddShape(drawingType_, x, y); break;
    case TEMapType::mtNone:
      SetCurrentPoint(SelectPointAt(x, y));
      if (currentPoint_ < 0) moving_ = SelectOutlineAt(x, y);
      break;
    case TEMapType::mtPolyLine:
    case TEMapType::mtPolygon: {
      TEMapLine* cur = currentLine_ >= 0 && currentLine_ < lines_->Count() ? (*lines_)[currentLine_] : nullptr;
      if (cur && drawingType_ == TEMapType::mtPolygon && cur->SeriesType() == TEMapType::mtPolygon &&
          cur->Points().Count() > 3) {
        int hitLine = -1;
        if (HitTestPoint(x, y, hitLine) == 0 && hitLine == currentLine_) {
          cur->Points().Delete(cur->Points().Count() - 1);
          const int keep = currentLine_;
          EndDrawing();
          SetCurrentLine(keep);
          buttonHeld_ = false;
          suppressSelect_ = true;
          return;
        }
      }
      if (!cur) {
        TEMapLine* l = lines_->AddLine(drawingType_);
        l->Points().LockRepaint();
        l->Points().AddPoint(x, y);
        l->Points().AddPoint(x, y);
        l->Points().UnlockRepaint();
        SetCurrentLine(lines_->Count() - 1);
        SetCurrentPoint(1);
      } else if (currentPoint_ >= 0 && currentPoint_ < cur->Points().Count()) {
        cur->Points().LockRepaint();
        cur->Points()[currentPoint_]->SetX(x);
        cur->Points()[currentPoint_]->SetY(y);
        cur->Points().AddPoint(x, y);
        cur->Points().UnlockRepaint();
        SetCurrentPoint(cur->Points().Count() - 1);
        pressAppended_ = true;
      }
      break;
    }
  }
  if (currentLine_ < 0 || (currentPoint_ < 0 && !moving_)) {
    SetItemIndex(-1);
    EndDrawing();
    return;
  }
  grabMouse();
  lastPos_ = pos;
  hasDrag_ = true;
  bandVisible_ = true;
  update();
  UpdateCursor(x, y);
}

void TVantorMapper::mouseMoveEvent(QMouseEvent* e) {
  const QPoint raw = ToClient(e->position());
  emit OnClientMouseMove(raw.x(), raw.y());
  if (hasDrag_ && (currentPoint_ >= 0 || (drawingType_ == TEMapType::mtNone && moving_))) {
    const QPoint p = Clamp(raw);
    if (p != lastPos_) {
      lastPos_ = p;
      update();  // the grey outline is painted over the control and erased by repainting
    }
  }
  UpdateCursor(raw.x(), raw.y());
}

void TVantorMapper::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(e);
    return;
  }
  Release(ToClient(e->position()));
}

void TVantorMapper::Release(QPoint rawPos) {
  const QPoint pos = hasDrag_ ? Clamp(rawPos) : rawPos;
  if (!suppressSelect_) SetItemIndex(currentLine_);
  suppressSelect_ = false;
  buttonHeld_ = false;
  const bool valid = currentLine_ >= 0 && currentLine_ < lines_->Count();
  switch (drawingType_) {
    case TEMapType::mtNone: {
      if (!valid) {
        EndDrawing();
        break;
      }
      const int line = currentLine_;
      const int dx = pos.x() - downPos_.x(), dy = pos.y() - downPos_.y();
      bandVisible_ = false;
      if (currentPoint_ >= 0) {
        if (dx != 0 || dy != 0) ApplyPointMove(line, currentPoint_, dy, dx);
      } else if (moving_) {
        if (dx != 0 || dy != 0) ApplyShapeMove(line, dx, dy);
      }
      EndDrawing();
      SetCurrentLine(line);
      (*lines_)[line]->SetShowPoints(true);
      break;
    }
    case TEMapType::mtPolyLine:
    case TEMapType::mtPolygon: UpdateCursor(pos.x(), pos.y()); break;
    case TEMapType::mtCircle:
    case TEMapType::mtEllipse:
    case TEMapType::mtRectangle: {
      bandVisible_ = false;
      if (!valid) {
        EndDrawing();
        break;
      }
      const int line = currentLine_;
      TEMapLine* l = (*lines_)[line];
      if (pos == downPos_) {
        DeleteLine(line);
        unsetCursor();
        EndDrawing();
        break;
      }
      l->Points().LockRepaint();
      if (drawingType_ == TEMapType::mtCircle) {
        const int r = std::min(std::abs(pos.x() - downPos_.x()), std::abs(pos.y() - downPos_.y()));
        l->SetRadius(r);
        TEMapPoint* p0 = l->Points()[0];
        if (std::max(0, pos.x()) < p0->X()) p0->SetX(p0->X() - r);
        if (std::max(0, pos.y()) < p0->Y()) p0->SetY(p0->Y() - r);
      } else {
        l->Points()[1]->SetX(pos.x());
        l->Points()[1]->SetY(pos.y());
      }
      l->Points().UnlockRepaint();
      EndDrawing();
      SetCurrentLine(line);
      break;
    }
  }
}

void TVantorMapper::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  DoubleClick(ToClient(e->position()));
}

void TVantorMapper::DoubleClick(QPoint) {
  const bool valid = currentLine_ >= 0 && currentLine_ < lines_->Count();
  if (valid) emit OnLineDoubleClk(currentLine_);
  if ((drawingType_ == TEMapType::mtPolyLine || drawingType_ == TEMapType::mtPolygon) && valid && currentPoint_ >= 0) {
    TEMapLine* l = (*lines_)[currentLine_];
    // Qt delivers the second press of a double click as a press of its own;
    // the double click stands for that press, so its point goes first.
    if (pressAppended_ && l->Points().Count() > 2) l->Points().Delete(l->Points().Count() - 1);
    pressAppended_ = false;
    l->Points().Delete(l->Points().Count() - 1);
    int line = currentLine_;
    bandVisible_ = false;
    if (l->SeriesType() == TEMapType::mtPolygon && l->Points().Count() < 3) {
      SetCurrentLine(-1);
      lines_->Delete(line);
      line = -1;
    }
    EndDrawing();
    SetCurrentLine(line);
    suppressSelect_ = true;
    if (line >= 0) (*lines_)[line]->SetShowPoints(true);
  }
}

bool TVantorMapper::event(QEvent* e) {
  // While a drag or a drawing runs, Escape cancels it and does not close the window.
  if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
      (hasDrag_ || drawingType_ != TEMapType::mtNone)) {
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void TVantorMapper::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && (hasDrag_ || drawingType_ != TEMapType::mtNone)) {
    CancelDrawing();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TVantorMapper::focusOutEvent(QFocusEvent* e) {
  // The loss of the focus stands for the cancel-mode message.
  if (hasDrag_ || (drawingType_ != TEMapType::mtNone && currentLine_ >= 0)) CancelDrawing();
  QWidget::focusOutEvent(e);
}

void TVantorMapper::CancelDrawing() {
  const QPoint cur = hasDrag_ ? lastPos_ : downPos_;
  lines_->LockRepaint();
  switch (drawingType_) {
    case TEMapType::mtNone: {
      const int line = currentLine_;
      if (line < 0 || line >= lines_->Count() || !hasDrag_) {
        EndDrawing();
        break;
      }
      TEMapLine* l = (*lines_)[line];
      // Remember the whole geometry and put it back after the simulated release.
      std::vector<QPoint> saved;
      for (int i = 0; i < l->Points().Count(); ++i) saved.emplace_back(l->Points()[i]->X(), l->Points()[i]->Y());
      const int radius = l->Radius();
      Release(cur);
      l->Points().LockRepaint();
      for (int i = 0; i < l->Points().Count() && i < static_cast<int>(saved.size()); ++i) {
        l->Points()[i]->SetX(saved[static_cast<size_t>(i)].x());
        l->Points()[i]->SetY(saved[static_cast<size_t>(i)].y());
      }
      l->SetRadius(radius);
      l->Points().UnlockRepaint();
      SetItemIndex(line);
      break;
    }
    case TEMapType::mtPolyLine:
    case TEMapType::mtPolygon: {
      if (currentLine_ >= 0 && currentLine_ < lines_->Count()) {
        const TEMapLine* drawn = (*lines_)[currentLine_];
        pressAppended_ = false;
        DoubleClick(cur);
        // The double click may have dropped it already.
        const int left = lines_->IndexOf(drawn);
        if (left >= 0) DeleteLine(left);
      }
      EndDrawing();
      break;
    }
    case TEMapType::mtCircle:
    case TEMapType::mtEllipse:
    case TEMapType::mtRectangle: {
      const int line = currentLine_;
      // Simulate the release at the press position: the new shape goes.
      if (hasDrag_ && line >= 0) {
        Release(downPos_);
      } else {
        EndDrawing();
      }
      break;
    }
  }
  lines_->UnlockRepaint();
  suppressSelect_ = true;
  bandVisible_ = false;
  update();
}

void TVantorMapper::EndDrawing() {
  if (mouseGrabber() == this) releaseMouse();
  hasDrag_ = false;
  bandVisible_ = false;
  currentPoint_ = -1;
  SetCurrentLine(-1);
  moving_ = false;
  if (drawingType_ != TEMapType::mtNone) ChangeDrawingType(TEMapType::mtNone);
  UpdateCursor(lastPos_.x(), lastPos_.y());
}

void TVantorMapper::UpdateCursor(int x, int y) {
  if (moving_) {
    setCursor(Qt::SizeAllCursor);
    return;
  }
  if (buttonHeld_ || currentPoint_ >= 0) return;
  if (drawingType_ != TEMapType::mtNone) {
    setCursor(PenCursor());
    return;
  }
  int line = -1;
  const int pt = HitTestPoint(x, y, line);
  if (pt >= 0) {
    const TEMapType t = (*lines_)[line]->SeriesType();
    if (t == TEMapType::mtPolyLine || t == TEMapType::mtPolygon)
      setCursor(DotMoveCursor());
    else
      setCursor(pt == 0 || pt == 2 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    return;
  }
  if (HitTestOutline(x, y, line)) {
    setCursor(Qt::SizeAllCursor);
    return;
  }
  unsetCursor();
}

QRect TVantorMapper::CircleDragSquare(const TEMapLine* l, int point, int dx, int dy) const {
  const int x0 = l->Points()[0]->X(), y0 = l->Points()[0]->Y(), r = l->Radius();
  const std::vector<QPoint> c = Corners(x0, y0, x0 + r, y0 + r);
  const QPoint opposite = c[static_cast<size_t>((point + 2) % 4)];
  const QPoint dragged = c[static_cast<size_t>(point % 4)] + QPoint(dx, dy);
  const int side = std::min(std::abs(dragged.x() - opposite.x()), std::abs(dragged.y() - opposite.y()));
  const int left = dragged.x() < opposite.x() ? opposite.x() - side : opposite.x();
  const int top = dragged.y() < opposite.y() ? opposite.y() - side : opposite.y();
  return QRect(left, top, side, side);
}

void TVantorMapper::ApplyPointMove(int line, int point, int dy, int dx) {
  if (line < 0 || line >= lines_->Count()) return;
  TEMapLine* l = (*lines_)[line];
  auto& pts = l->Points();
  pts.LockRepaint();
  switch (l->SeriesType()) {
    case TEMapType::mtCircle: {
      if (pts.Count() < 1) break;
      const QRect sq = CircleDragSquare(l, point, dx, dy);
      l->SetRadius(sq.width());
      const int r = l->Radius();
      pts[0]->SetX(std::clamp(sq.left(), 0, std::max(0, ClientWidth() - r)));
      pts[0]->SetY(std::clamp(sq.top(), 0, std::max(0, ClientHeight() - r)));
      break;
    }
    case TEMapType::mtEllipse:
    case TEMapType::mtRectangle: {
      if (pts.Count() < 2) break;
      const QRect b = NormBox(l);
      std::vector<QPoint> c = Corners(b.left(), b.top(), b.right(), b.bottom());
      QPoint moved = c[static_cast<size_t>(point % 4)] + QPoint(dx, dy);
      const QPoint opposite = c[static_cast<size_t>((point + 2) % 4)];
      pts[0]->SetX(std::min(moved.x(), opposite.x()));
      pts[0]->SetY(std::min(moved.y(), opposite.y()));
      pts[1]->SetX(std::max(moved.x(), opposite.x()));
      pts[1]->SetY(std::max(moved.y(), opposite.y()));
      break;
    }
    case TEMapType::mtPolyLine:
    case TEMapType::mtPolygon:
      if (point >= 0 && point < pts.Count()) {
        pts[point]->SetX(pts[point]->X() + dx);
        pts[point]->SetY(pts[point]->Y() + dy);
      }
      break;
    case TEMapType::mtNone: break;
  }
  pts.UnlockRepaint();
}

void TVantorMapper::ApplyShapeMove(int line, int dx, int dy) {
  if (line < 0 || line >= lines_->Count()) return;
  TEMapLine* l = (*lines_)[line];
  auto& pts = l->Points();
  if (pts.Count() == 0) return;
  int minX = pts[0]->X(), minY = pts[0]->Y(), maxX = minX, maxY = minY;
  if (l->SeriesType() == TEMapType::mtCircle) {
    maxX = minX + l->Radius() + 1;
    maxY = minY + l->Radius() + 1;
  } else {
    for (int i = 0; i < pts.Count(); ++i) {
      minX = std::min(minX, pts[i]->X());
      minY = std::min(minY, pts[i]->Y());
      maxX = std::max(maxX, pts[i]->X());
      maxY = std::max(maxY, pts[i]->Y());
    }
  }
  minX = std::max(0, minX);
  minY = std::max(0, minY);
  maxX = std::min(maxX, ClientWidth());
  maxY = std::min(maxY, ClientHeight());
  if (dx < 0 && minX + dx < 0) dx = -minX;
  if (dx > 0 && maxX + dx > ClientWidth()) dx = ClientWidth() - maxX;
  if (dy < 0 && minY + dy < 0) dy = -minY;
  if (dy > 0 && maxY + dy > ClientHeight()) dy = ClientHeight() - maxY;
  pts.LockRepaint();
  for (int i = 0; i < pts.Count(); ++i) {
    pts[i]->SetX(pts[i]->X() + dx);
    pts[i]->SetY(pts[i]->Y() + dy);
  }
  pts.UnlockRepaint();
}

void TVantorMapper::enterEvent(QEnterEvent* e) {
  emit OnMouseEnter();
  QWidget::enterEvent(e);
}

void TVantorMapper::leaveEvent(QEvent* e) {
  emit OnMouseLeave();
  QWidget::leaveEvent(e);
}

void TVantorMapper::resizeEvent(QResizeEvent* e) {
  const QSize client = ClientRect().size();
  if (keepRatio_ && lastClientSize_.isValid() && lastClientSize_.height() > 0 && client.height() > 0) {
    const int w = client.height() * lastClientSize_.width() / lastClientSize_.height();
    if (w != client.width()) {
      resize(w + 2 * borderWidth_, height());
      return;
    }
  }
  QWidget::resizeEvent(e);
}

void TVantorMapper::DrawPointMarker(QPainter& p, const TEMapLine* l, int x, int y) const {
  const int s = l->PointSize();
  const QRect r(QPoint(x - s / 2, y - s / 2), QPoint(x + s - s / 2 - 1, y + s - s / 2 - 1));
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(QPen(l->PointFrame(), 1, Qt::SolidLine));
  p.setBrush(l->PointColor());
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

void TVantorMapper::PaintShapes(QPainter& p) {
  for (int i = 0; i < lines_->Count(); ++i) {
    const TEMapLine* l = (*lines_)[i];
    if (!l->ShowLine() && !l->ShowPoints()) continue;
    const auto& pts = l->Points();
    p.setCompositionMode(PenModeToComposition(l->PenMode()));
    p.setPen(QPen(l->LineColor(), l->PenSize(), l->PenStyle()));
    p.setBrush(Qt::NoBrush);
    std::vector<QPoint> markers;
    switch (l->SeriesType()) {
      case TEMapType::mtCircle: {
        if (pts.Count() < 1) break;
        const int x0 = pts[0]->X(), y0 = pts[0]->Y(), r = l->Radius();
        if (l->ShowLine()) p.drawEllipse(QRect(x0, y0, r + 1, r + 1));
        markers = Corners(x0, y0, x0 + r, y0 + r);
        break;
      }
      case TEMapType::mtEllipse:
      case TEMapType::mtRectangle: {
        if (pts.Count() < 2) break;
        const QRect b = NormBox(l);
        const QRect box(b.left(), b.top(), b.width() + 1, b.height() + 1);
        if (l->ShowLine()) {
          if (l->SeriesType() == TEMapType::mtEllipse)
            p.drawEllipse(box);
          else
            p.drawRect(box.adjusted(0, 0, -1, -1));
        }
        markers = Corners(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
        break;
      }
      case TEMapType::mtPolyLine:
      case TEMapType::mtPolygon: {
        if (pts.Count() < 1) break;
        QPolygon poly;
        for (int k = 0; k < pts.Count(); ++k) poly << QPoint(pts[k]->X(), pts[k]->Y());
        if (l->ShowLine()) {
          if (l->SeriesType() == TEMapType::mtPolygon)
            p.drawPolygon(poly);
          else
            p.drawPolyline(poly);
        }
        for (const QPoint& q : poly) markers.push_back(q);
        break;
      }
      case TEMapType::mtNone: break;
    }
    if (l->ShowPoints())
      for (const QPoint& m : markers) DrawPointMarker(p, l, m.x(), m.y());
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TVantorMapper::PaintBand(QPainter& p) {
  if (!bandVisible_ || !hasDrag_ || currentLine_ < 0 || currentLine_ >= lines_->Count()) return;
  const TEMapLine* l = (*lines_)[currentLine_];
  const auto& pts = l->Points();
  const int dx = lastPos_.x() - downPos_.x(), dy = lastPos_.y() - downPos_.y();
  p.setPen(QPen(Qt::gray, l->PenSize(), l->PenStyle()));
  p.setBrush(Qt::NoBrush);
  const bool drawingNew = drawingType_ == TEMapType::mtCircle || drawingType_ == TEMapType::mtEllipse ||
                          drawingType_ == TEMapType::mtRectangle;
  const bool wholeShape = drawingType_ == TEMapType::mtNone && moving_ && currentPoint_ < 0;
  switch (l->SeriesType()) {
    case TEMapType::mtCircle: {
      if (pts.Count() < 1) break;
      QRect sq;
      if (drawingNew) {
        const int r = std::min(std::abs(dx), std::abs(dy));
        sq = QRect(dx < 0 ? downPos_.x() - r : downPos_.x(), dy < 0 ? downPos_.y() - r : downPos_.y(), r, r);
      } else if (wholeShape) {
        sq = QRect(pts[0]->X() + dx, pts[0]->Y() + dy, l->Radius(), l->Radius());
      } else {
        sq = CircleDragSquare(l, currentPoint_, dx, dy);
      }
      p.drawEllipse(QRect(sq.left(), sq.top(), sq.width() + 1, sq.height() + 1));
      break;
    }
    case TEMapType::mtEllipse:
    case TEMapType::mtRectangle: {
      if (pts.Count() < 2) break;
      QRect box;
      if (drawingNew) {
        box = QRect(downPos_, lastPos_).normalized();
      } else if (wholeShape) {
        box = NormBox(l).translated(dx, dy);
      } else {
        const QRect b = NormBox(l);
        std::vector<QPoint> c = Corners(b.left(), b.top(), b.right(), b.bottom());
        box = QRect(c[static_cast<size_t>(currentPoint_ % 4)] + QPoint(dx, dy),
                    c[static_cast<size_t>((currentPoint_ + 2) % 4)])
                  .normalized();
      }
      if (l->SeriesType() == TEMapType::mtEllipse)
        p.drawEllipse(box);
      else
        p.drawRect(box);
      break;
    }
    case TEMapType::mtPolyLine:
    case TEMapType::mtPolygon: {
      QPolygon poly;
      for (int k = 0; k < pts.Count(); ++k) {
        QPoint q(pts[k]->X(), pts[k]->Y());
        if (wholeShape)
          q += QPoint(dx, dy);
        else if (k == currentPoint_)
          q = drawingType_ == TEMapType::mtNone ? q + QPoint(dx, dy) : lastPos_;
        poly << q;
      }
      if (l->SeriesType() == TEMapType::mtPolygon && poly.size() > 2)
        p.drawPolygon(poly);
      else
        p.drawPolyline(poly);
      break;
    }
    case TEMapType::mtNone: break;
  }
}

void TVantorMapper::paintEvent(QPaintEvent*) {
  const QRect client = ClientRect();
  lastClientSize_ = client.size();
  QImage buffer(client.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  buffer.fill(color_);
  {
    QPainter bp(&buffer);
    if (!picture_.isNull()) {
      QImage pic = picture_;
      if (!transparent_) pic = pic.convertToFormat(QImage::Format_RGB32);
      if (stretch_)
        bp.drawImage(client, pic);
      else if (center_)
        bp.drawImage(QPoint((client.width() - pic.width()) / 2, (client.height() - pic.height()) / 2), pic);
      else
        bp.drawImage(QPoint(0, 0), pic);
    }
    PaintShapes(bp);
    PaintBand(bp);
  }
  QPainter p(this);
  if (borderWidth_ > 0) {
    // The frame that the non-client border was, inside the widget's margin.
    p.fillRect(rect(), borderColor_);
  }
  p.drawImage(QPoint(borderWidth_, borderWidth_), buffer);
}

}  // namespace qx
