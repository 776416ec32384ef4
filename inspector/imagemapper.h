#pragma once
// The drawing control of the image-map editor: a picture with circles,
// ellipses, rectangles, polylines and polygons drawn over it. Each shape has
// its points and a hyperlink. The control does all mouse work itself
// (rubber-band outlines, hit tests, moving and reshaping) and reports what
// happens through its signals.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "elements/elementfamily.h"

namespace qx {

class TVantorMapper;
class TEMapLine;
class TEMapLines;

// The shape kinds and drawing modes; mtNone is the select mode.
enum class TEMapType { mtCircle, mtEllipse, mtNone, mtPolyLine, mtPolygon, mtRectangle };

// Outline pen modes, painted as raster operations on the off-screen image.
enum class TEPenMode { pmCopy, pmNotXor, pmXor };
QPainter::CompositionMode PenModeToComposition(TEPenMode mode);

// The look every new shape copies.
class TELineDefaults {
public:
  QColor LineColor = Qt::black;
  QColor PointColor = Qt::blue;
  QColor PointFrame = Qt::black;
  int PointSize = 5;
  std::uint16_t Radius = 0;
  TEPenMode PenMode = TEPenMode::pmCopy;
  int PenSize = 1;
  Qt::PenStyle PenStyle = Qt::SolidLine;
  void Assign(const TELineDefaults& other) { *this = other; }
};

class TEMapPointList;

class TEMapPoint {
public:
  explicit TEMapPoint(TEMapPointList* owner) : owner_(owner) {}
  int X() const { return x_; }
  int Y() const { return y_; }
  void SetX(int x);
  void SetY(int y);
  void Assign(const TEMapPoint& other);
  // "X, Y".
  std::string DisplayName() const;

private:
  void Changed();
  TEMapPointList* owner_;
  int x_ = 0;
  int y_ = 0;
};

// The points of one shape. A change counts as a change of the shape.
class TEMapPointList {
public:
  explicit TEMapPointList(TEMapLine* owner) : owner_(owner) {}
  int Count() const { return static_cast<int>(items_.size()); }
  TEMapPoint* operator[](int index) const { return items_[static_cast<size_t>(index)].get(); }
  TEMapPoint* AddPoint(int x, int y);
  TEMapPoint* InsertPoint(int index, int x, int y);
  void Delete(int index);
  void Clear();
  void LockRepaint();
  void UnlockRepaint();
  bool RepaintLocked() const { return locked_; }
  // A collection update: the owning shape changed.
  void Update();

private:
  TEMapLine* owner_;
  std::vector<std::unique_ptr<TEMapPoint>> items_;
  bool locked_ = false;
};

// The hyperlink of one area. A change marks the control modified.
class TEMapURL {
public:
  explicit TEMapURL(TEMapLine* owner) : owner_(owner) {}
  const std::string& Server() const { return server_; }
  const std::string& Location() const { return location_; }
  const std::string& URLType() const { return urlType_; }
  const std::string& Target() const { return target_; }
  void SetServer(const std::string& v) { Set(server_, v); }
  void SetLocation(const std::string& v) { Set(location_, v); }
  void SetURLType(const std::string& v) { Set(urlType_, v); }
  void SetTarget(const std::string& v) { Set(target_, v); }
  void Assign(const TEMapURL& other);

private:
  void Set(std::string& field, const std::string& v);
  TEMapLine* owner_;
  std::string server_, location_, urlType_, target_;
};

// One shape.
class TEMapLine {
public:
  explicit TEMapLine(TEMapLines* owner);
  ~TEMapLine();
  TEMapLine(const TEMapLine&) = delete;
  TEMapLine& operator=(const TEMapLine&) = delete;

  TEMapPointList& Points() { return points_; }
  const TEMapPointList& Points() const { return points_; }
  TEMapURL& URL() { return url_; }
  const TEMapURL& URL() const { return url_; }
  TEMapType SeriesType() const { return type_; }
  void SetSeriesType(TEMapType t);
  bool ShowPoints() const { return showPoints_; }
  void SetShowPoints(bool on);
  bool ShowLine() const { return showLine_; }
  void SetShowLine(bool on);
  QColor LineColor() const { return lineColor_; }
  void SetLineColor(QColor c);
  QColor PointColor() const { return pointColor_; }
  void SetPointColor(QColor c);
  QColor PointFrame() const { return pointFrame_; }
  void SetPointFrame(QColor c);
  int PointSize() const { return pointSize_; }
  // Refused with the program's message outside 3 to 15.
  void SetPointSize(int size);
  std::uint16_t Radius() const { return radius_; }
  void SetRadius(int r);
  TEPenMode PenMode() const { return penMode_; }
  void SetPenMode(TEPenMode m);
  Qt::PenStyle PenStyle() const { return penStyle_; }
  void SetPenStyle(Qt::PenStyle s);
  int PenSize() const { return penSize_; }
  // Clamped to 1..50.
  void SetPenSize(int size);
  void Assign(const TEMapLine& other);
  // "Circle", "Ellipse", "None", "PolyLine", "Polygon" or "Rectangle".
  std::string DisplayName() const;
  int Index() const;
  TEMapLines* Owner() const { return owner_; }
  // The owning collection's update for a change of this shape.
  void Changed();

private:
  TEMapLines* owner_;
  TEMapPointList points_;
  TEMapURL url_;
  TEMapType type_ = TEMapType::mtPolyLine;
  bool showPoints_ = false;
  bool showLine_ = true;
  QColor lineColor_, pointColor_, pointFrame_;
  int pointSize_ = 5;
  std::uint16_t radius_ = 0;
  TEPenMode penMode_ = TEPenMode::pmCopy;
  Qt::PenStyle penStyle_ = Qt::SolidLine;
  int penSize_ = 1;
};

// The shapes of the control, in paint order (the last is on top).
class TEMapLines {
public:
  explicit TEMapLines(TVantorMapper* owner) : owner_(owner) {}
  ~TEMapLines();
  int Count() const { return static_cast<int>(items_.size()); }
  TEMapLine* operator[](int index) const { return items_[static_cast<size_t>(index)].get(); }
  TEMapLine* AddLine(TEMapType type);
  void Delete(int index);
  void Move(int from, int to);
  void Clear();
  void Assign(const TEMapLines& other);
  int IndexOf(const TEMapLine* line) const;
  void LockRepaint();
  void UnlockRepaint();
  bool RepaintLocked() const { return locked_; }
  TVantorMapper* Owner() const { return owner_; }
  // Repaints unless locked; a whole-collection update (Item null) marks modified.
  void Update(TEMapLine* item);

private:
  TVantorMapper* owner_;
  std::vector<std::unique_ptr<TEMapLine>> items_;
  bool locked_ = false;
};

class TVantorMapper : public QWidget {
  Q_OBJECT
public:
  explicit TVantorMapper(QWidget* parent = nullptr);
  ~TVantorMapper() override;

  TEMapLines& Lines() { return *lines_; }
  void SetLines(const TEMapLines& lines) { lines_->Assign(lines); }
  TELineDefaults& Defaults() { return defaults_; }
  void SetDefaults(const TELineDefaults& d) { defaults_.Assign(d); }
  const std::string& Source() const { return source_; }
  // Loads the picture (drive-form path); a failure keeps the previous one.
  void SetSource(const std::string& fileName);
  const QImage& Picture() const { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  bool Center() const { return center_; }
  void SetCenter(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  bool KeepRatio() const { return keepRatio_; }
  void SetKeepRatio(bool on) { keepRatio_ = on; }
  // With AutoSize on, the control takes the picture's size (its client area
  // the picture) in the directions its alignment leaves free: the width
  // unless aligned to the top or bottom, the height unless aligned left or right.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align) { align_ = align; }
  QColor BorderColor() const { return borderColor_; }
  void SetBorderColor(QColor c);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int w);
  QColor Color() const { return color_; }
  void SetColor(QColor c);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool on);
  bool Modified() const { return modified_; }
  void SetModified(bool on);
  bool Loading() const { return loading_; }
  void SetLoading(bool on) { loading_ = on; }
  bool Destroying() const { return destroying_; }

  // The client area, inside the border.
  QRect ClientRect() const;
  int ClientWidth() const { return ClientRect().width(); }
  int ClientHeight() const { return ClientRect().height(); }

  TEMapType DrawingType() const { return drawingType_; }
  void SetDrawingType(TEMapType type);
  void ChangeDrawingType(TEMapType type);
  int CurrentLine() const { return currentLine_; }
  int CurrentPoint() const { return currentPoint_; }
  void SetCurrentLine(int index);
  void SetCurrentPoint(int index);
  bool Moving() const { return moving_; }
  int HitTestPoint(int x, int y, int& lineIndex) const;
  bool HitTestOutline(int x, int y, int& lineIndex) const;
  void BringLineToFront(int index);
  void SendLineToBack(int index);
  void DeleteLine(int index);
  void EndDrawing();
  void CancelDrawing();
  // True while a rubber-band outline shows.
  bool RubberBandVisible() const { return bandVisible_; }

  // Band test of one edge, ±2 pixels.
  static bool InEdgeBand(int x, int y, int x1, int y1, int x2, int y2);

  // Called by the shapes.
  void LinesChanged(TEMapLine* item);
  void LineDestroyed(TEMapLine* line);

signals:
  void OnDrawingStarted(TEMapType type);
  void OnDrawingEnded(TEMapType type);
  void OnStateChanged(TEMapType preState, TEMapType curState);
  void OnLineSelected(int lineIndex, int pointIndex);
  void OnPointSelected(int lineIndex, int pointIndex);
  void OnLineDoubleClk(int lineIndex);
  void OnPictureChange(const QImage& picture);
  void OnMouseEnter();
  void OnMouseLeave();
  // Client coordinates of the mouse (the editor's status bar).
  void OnClientMouseMove(int x, int y);

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QPoint ToClient(QPointF widgetPos) const;
  QPoint Clamp(QPoint p) const;
  void AddShape(TEMapType type, int x, int y);
  int SelectPointAt(int x, int y);
  bool SelectOutlineAt(int x, int y);
  void Press(QPoint p);
  void Release(QPoint p);
  void DoubleClick(QPoint p);
  void UpdateCursor(int x, int y);
  void ApplyPointMove(int line, int point, int dy, int dx);
  void ApplyShapeMove(int line, int dx, int dy);
  // The corner square of a dragged circle corner.
  QRect CircleDragSquare(const TEMapLine* line, int point, int dx, int dy) const;
  void AdjustToPicture();
  void PaintShapes(QPainter& p);
  void PaintBand(QPainter& p);
  void DrawPointMarker(QPainter& p, const TEMapLine* line, int x, int y) const;

  std::unique_ptr<TEMapLines> lines_;
  TELineDefaults defaults_;
  std::string source_;
  QImage picture_;
  bool stretch_ = false, center_ = false, transparent_ = false, keepRatio_ = false;
  bool autoSize_ = false;
  TAlign align_ = alNone;
  QColor borderColor_ = Qt::black;
  int borderWidth_ = 0;
  QColor color_ = Qt::white;
  int itemIndex_ = -1;
  bool multiSelect_ = false;
  bool modified_ = false;
  bool loading_ = false;
  bool destroying_ = false;

  TEMapType drawingType_ = TEMapType::mtNone;
  int currentLine_ = -1;
  int currentPoint_ = -1;
  bool moving_ = false;
  bool buttonHeld_ = false;
  bool suppressSelect_ = false;
  bool hasDrag_ = false;
  QPoint downPos_;
  QPoint lastPos_;
  bool bandVisible_ = false;
  // The press that a double click follows appended a point while drawing.
  bool pressAppended_ = false;
  QSize lastClientSize_;
};

}  // namespace qx
