#pragma once
// What every element simulator has, whichever Qt widget it is built on: the
// element feature set (frame colours, alert state, design flags, dock memory,
// element link, notifications) kept by TElementFamily, the property groups it
// publishes (Border, BoundsProps, Group, the image's hyperlink), the dock and
// handle-position words, and the layout helpers that stand in for the class
// library's align and anchors.
//
// The four simulator families (TECustomControl, TECustomInput,
// TECustomMultiInput, TECustomRichViewEdit) derive from TElementFamily besides
// their Qt widget; code that acts on any element control asks AsElementFamily
// and calls the family's operation, and ignores widgets of no family.
//
// Coordinates: a family control's bounds (BoundsRect, SetBounds) are in its
// parent's client coordinates. A container's client area starts inside its
// border (ClientOrigin), so a child at (0, 0) sits just inside the frame.

#include <QObject>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/colorutils.h"
#include "model/geometry.h"
#include "pagemodel/elementcontrol.h"

class QPainter;

namespace qx {

class TBaseElement;
class TElementFamily;

// The class library's align values; the dock codes of the element files.
enum TAlign : int { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5 };

// Design-flag bits (one byte per element control).
enum : std::uint8_t {
  dfPositionLocked = 0x01,
  dfSizeLocked = 0x02,
  dfLeftLocked = 0x04,
  dfTopLocked = 0x08,
  dfWidthLocked = 0x10,
  dfHeightLocked = 0x20,
  dfNotSelectable = 0x40,
  dfNotDeletable = 0x80,
};

// Initial colours of the feature set.
constexpr TColor kDefaultAlertColor = 0x001818FF;
constexpr TColor kDefaultFlatColor = 0x00C0C0C0;
constexpr TColor kDefaultFocusColor = 0x00FF8080;
constexpr TColor kDefaultGroupColor = 0x000080FF;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBlack = 0x00000000;

// --- dock and handle-position words ---------------------------------------------

// "none", "top", "bottom", "left", "right", "client"; "none" outside 0..5.
std::string DockToText(int code);
// Any letter case; 0 for any other word.
int TextToDock(const std::string& word);
// "none", "topleft", "topright", "bottomleft", "bottomright"; "none" outside 0..4.
std::string HandlePosToText(int code);
int TextToHandlePos(const std::string& word);

// --- property groups ------------------------------------------------------------

// The frame settings of an element control, read from and written to the
// control through its family. A control of no family reads false, 0 and
// clNone and ignores writes.
class TEBorderProperties : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Alert READ Alert WRITE SetAlert)
  Q_PROPERTY(int AlertColor READ AlertColor WRITE SetAlertColor)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
  Q_PROPERTY(bool CanAlert READ CanAlert WRITE SetCanAlert)
  Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
  Q_PROPERTY(int FlatColor READ FlatColor WRITE SetFlatColor)
  Q_PROPERTY(bool Focus READ Focus WRITE SetFocus)
  Q_PROPERTY(int FocusColor READ FocusColor WRITE SetFocusColor)

public:
  explicit TEBorderProperties(QWidget* control);
  QWidget* Control() const { return control_; }

  bool Alert() const;
  void SetAlert(bool v);
  TColor AlertColor() const;
  void SetAlertColor(TColor v);
  int BorderWidth() const;
  void SetBorderWidth(int v);
  bool CanAlert() const;
  void SetCanAlert(bool v);
  bool Flat() const;
  void SetFlat(bool v);
  TColor FlatColor() const;
  void SetFlatColor(TColor v);
  bool Focus() const;
  void SetFocus(bool v);
  TColor FocusColor() const;
  void SetFocusColor(TColor v);

  // Alert, AlertColor, BorderWidth, Flat, FlatColor, Focus, FocusColor (not CanAlert).
  void Assign(const TEBorderProperties& source);

private:
  TElementFamily* family() const;
  QWidget* control_;
};

// The group highlight of an element control; no family reads false, clNone, -1.
class TEGroupProperties : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(int Index READ Index WRITE SetIndex)

public:
  explicit TEGroupProperties(QWidget* control);
  bool Active() const;
  void SetActive(bool v);
  TColor Color() const;
  void SetColor(TColor v);
  int Index() const;
  void SetIndex(int v);
  // Copies Active, Color and Index.
  void Assign(const TEGroupProperties& source);

private:
  TElementFamily* family() const;
  QWidget* control_;
};

// The control's bounds in pixels or in percent of its parent's client size.
class TEBoundsProperties : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(TEMeasureType MeasureType READ MeasureType WRITE SetMeasureType)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
  enum TEMeasureType { mtPixel, mtPercentage };
  Q_ENUM(TEMeasureType)

  explicit TEBoundsProperties(QWidget* control);
  int Left() const;
  void SetLeft(int v);
  int Top() const;
  void SetTop(int v);
  int Width() const;
  void SetWidth(int v);
  int Height() const;
  void SetHeight(int v);
  TEMeasureType MeasureType() const { return measureType_; }
  void SetMeasureType(TEMeasureType v);

private:
  enum Part { pLeft, pTop, pWidth, pHeight };
  int get(Part part) const;
  void set(Part part, int value);
  QWidget* control_;
  TEMeasureType measureType_ = mtPixel;
};

// The link of an image element (stored values only).
class TEHyperLink : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Bookmark READ Bookmark WRITE SetBookmark)
  Q_PROPERTY(QString Location READ Location WRITE SetLocation)
  Q_PROPERTY(THTMLTargetFrame TargetFrame READ TargetFrame WRITE SetTargetFrame)

public:
  enum THTMLTargetFrame { htfPageDefault, htfNewWindow, htfParentFrame, htfSameFrame, htfWholePage };
  Q_ENUM(THTMLTargetFrame)

  explicit TEHyperLink(QObject* owner) : QObject(owner) {}
  QString Bookmark() const { return bookmark_; }
  void SetBookmark(const QString& v) { bookmark_ = v; }
  QString Location() const { return location_; }
  void SetLocation(const QString& v) { location_ = v; }
  THTMLTargetFrame TargetFrame() const { return target_; }
  void SetTargetFrame(THTMLTargetFrame v) { target_ = v; }

private:
  QString bookmark_, location_;
  THTMLTargetFrame target_ = htfPageDefault;
};

// --- the feature set ------------------------------------------------------------

// Fields of the feature set with their initial values.
struct TElementFeatures {
  TColor AlertColor = kDefaultAlertColor;
  bool Alert = false;
  TColor FlatColor = kDefaultFlatColor;
  TColor FocusColor = kDefaultFocusColor;
  TColor GroupColor = kDefaultGroupColor;
  bool GroupActive = false;
  int GroupIndex = 0;
  bool MouseInside = false;
  bool Flat = false;
  bool ShowFocus = false;
  bool DisableClick = false;
  bool CanAlert = true;
  std::uint8_t DesignFlags = 0;
  bool InSetBounds = false;
  TAlign SavedAlign = alNone;
  QRect SavedBounds;
  bool InAlertList = false;
  int BorderWidth = 0;
};

using TControlEvent = std::function<void(QWidget* control)>;

// The feature set and the operations every family answers. Not a QObject: the
// families are QObjects through their widget.
class TElementFamily : public TElementControl {
public:
  explicit TElementFamily(QWidget* self);
  ~TElementFamily() override;
  TElementFamily(const TElementFamily&) = delete;
  TElementFamily& operator=(const TElementFamily&) = delete;

  QWidget* Widget() const { return self_; }

  // --- the element link ---
  TBaseElement* Element() const { return element_; }
  void SetElement(TBaseElement* element) { element_ = element; }

  // --- groups ---
  TEBorderProperties* Border() const { return border_.get(); }
  TEBoundsProperties* BoundsProps() const { return bounds_.get(); }
  TEGroupProperties* Group() const { return group_.get(); }

  // --- alert ---
  bool GetAlert() const { return f_.Alert; }
  virtual void SetAlert(bool value) = 0;
  bool GetCanAlert() const { return f_.CanAlert; }
  virtual void SetCanAlert(bool value) = 0;
  bool InAlertList() const { return f_.InAlertList; }
  // The control is listed by its parent (an element container or a design surface).
  bool IsInParentAlertList() const;

  // --- frame settings; the setters store and redraw as the family says ---
  TColor AlertColor() const { return f_.AlertColor; }
  virtual void SetAlertColor(TColor v);
  TColor FlatColor() const { return f_.FlatColor; }
  virtual void SetFlatColor(TColor v);
  TColor FocusColor() const { return f_.FocusColor; }
  virtual void SetFocusColor(TColor v);
  bool ShowFocus() const { return f_.ShowFocus; }
  virtual void SetShowFocus(bool v);
  bool GetShowFlat() const { return f_.Flat; }
  virtual void SetShowFlat(bool v) = 0;
  int BorderWidth() const { return f_.BorderWidth; }
  virtual void SetBorderWidth(int v) = 0;
  TColor GroupColor() const { return f_.GroupColor; }
  virtual void SetGroupColor(TColor v);
  bool GroupActive() const { return f_.GroupActive; }
  virtual void SetGroupActive(bool v);
  int GroupIndex() const { return f_.GroupIndex; }
  void SetGroupIndex(int v) { f_.GroupIndex = v; }
  bool DisableClick() const { return f_.DisableClick; }
  virtual void SetDisableClick(bool v);
  std::uint8_t DesignFlags() const { return f_.DesignFlags; }
  virtual void SetDesignFlags(std::uint8_t v);
  // The design state of the surface changed (mouse transparency follows it).
  virtual void DesignStateChanged();
  // The control's background colour ($00BBGGRR).
  virtual TColor GetColor() const;
  virtual void SetColor(TColor v);

  // Redraws the frame (and whatever the family draws with it).
  virtual void RedrawFrame() = 0;
  // The parent's alert list decides whether the frame changes; true when it redrew.
  virtual bool UpdateListedState() = 0;

  // --- bounds, in the parent's client coordinates ---
  QRect BoundsRect() const;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  void SetBoundsRect(const QRect& r) { SetBounds(r.x(), r.y(), r.width(), r.height()); }
  // The client rectangle in the control's own client coordinates (origin 0, 0).
  virtual QRect ClientRect() const;
  // Where the client area starts inside the widget.
  virtual QPoint ClientOrigin() const { return QPoint(0, 0); }

  // --- align and anchors (the class library's layout) ---
  TAlign Align() const;
  virtual void SetAlign(TAlign align);
  TElementAnchors Anchors() const;
  void SetAnchors(TElementAnchors anchors);

  // --- component state ---
  // The class library's "has a window": the native window state of the widget.
  bool HandleAllocated() const { return self_->testAttribute(Qt::WA_WState_Created); }
  bool IsLoading() const { return loading_; }
  void SetLoading(bool on) { loading_ = on; }
  bool IsUpdating() const { return updating_ > 0; }
  bool IsDestroying() const { return destroying_; }
  // The form designer's design state: set explicitly, else the one of the
  // design surface the control lies on (false on none).
  bool IsDesigning() const;
  void SetDesigning(bool on);
  void ClearDesigning();

  // The controller's bracket around bulk changes.
  virtual void BeginDesignUpdate();
  virtual void EndDesignUpdate() = 0;

  // The controller resets a new control unless an insertion is armed.
  virtual void ResetControl() {}

  // TElementControl: frees the control.
  void FreeControl() override;

  // --- notifications, set by the controller ---
  TControlEvent OnMoved;          // bounds moved without a size change
  TControlEvent OnBeforeDestroy;  // first thing when the control is destroyed
  TControlEvent OnResize;         // after every size change
  TControlEvent OnEnter;          // focus gained
  TControlEvent OnExit;           // focus lost

protected:
  TElementFeatures f_;
  // Called first by the family's destructor: raises OnBeforeDestroy (its
  // exception is swallowed) and marks the control as being destroyed.
  void BeginDestroy() noexcept;
  // The dock memory step of SetBounds, RequestAlign and AdjustSize: may replace the requested bounds.
  void ApplyDockMemory(QRect& requested);
  // The design-flag rule of SetBounds.
  QRect ApplyDesignFlags(const QRect& old, const QRect& requested) const;
  // Places the widget at r given in parent client coordinates.
  void PlaceWidget(const QRect& r);
  // SetBounds of the element bases: dock memory, no negative position, the
  // design flags unless a bulk change or the parent's layout runs, OnMoved,
  // then the parent's alignment and overlap check.
  void StandardSetBounds(int left, int top, int width, int height);
  // The exemptions from the design flags.
  bool BoundsLocksSuspended() const;
  // Called by StandardSetBounds once the widget has its new place (hidden
  // widgets get their resize events only when shown).
  virtual void BoundsApplied(const QRect& /*old*/, const QRect& /*now*/) {}
  int updating_ = 0;

private:
  QWidget* self_;
  TBaseElement* element_ = nullptr;
  std::unique_ptr<TEBorderProperties> border_;
  std::unique_ptr<TEBoundsProperties> bounds_;
  std::unique_ptr<TEGroupProperties> group_;
  bool loading_ = false;
  bool destroying_ = false;
  int designing_ = -1;  // -1 follow the surface
};

// The family of a widget, or nullptr.
TElementFamily* AsElementFamily(const QObject* control);

// --- layout helpers for any widget --------------------------------------------------

// The client area origin of a parent (family control, design surface: their
// own; any other widget: 0, 0).
QPoint ClientOriginOf(const QWidget* parent);
// The client rectangle of a widget at the origin (0, 0, width, height for plain widgets).
QRect ClientRectOf(const QWidget* control);
// A widget's bounds in its parent's client coordinates.
QRect ControlBounds(const QWidget* control);
// Sets a widget's bounds through its family's SetBounds, else directly.
void SetControlBounds(QWidget* control, const QRect& r);
// The align and anchors of any widget (kept with the widget).
TAlign ControlAlign(const QWidget* control);
void SetControlAlign(QWidget* control, TAlign align);
TElementAnchors ControlAnchors(const QWidget* control);
void SetControlAnchors(QWidget* control, TElementAnchors anchors);
// The anchors the class library gives an align value.
TElementAnchors DefaultAnchorsOf(TAlign align);
// Lays out the aligned children of Parent in its client rectangle: top, bottom,
// left, right, then client, each in child order.
void AlignChildControls(QWidget* parent);
// Each child remembers the distances of its right and bottom edges from its
// parent's client edges when its bounds or anchors are set; a resized parent
// then moves (or, anchored on both sides, sizes) its anchored children.
void UpdateAnchorRules(QWidget* child);
void ApplyChildAnchors(QWidget* parent);
// True while a parent lays out its aligned or anchored children (bounds locks do not apply then).
bool ParentIsAligning();
// Asks the parent of an element control to align its children again.
void RequestParentAlign(QWidget* control);

// The part of the control's client area that its ancestors leave visible
// (the whole client rectangle when that cannot be told).
QRect GetVisibleClientRect(const QWidget* control);

// --- frame painting --------------------------------------------------------------

// Process-wide guards: while one control paints its frame, a nested frame
// paint of any control of that painter is skipped.
class TPaintGuard {
public:
  explicit TPaintGuard(bool& flag) : flag_(flag), active_(!flag) {
    if (active_) flag_ = true;
  }
  ~TPaintGuard() {
    if (active_) flag_ = false;
  }
  bool Active() const { return active_; }

private:
  bool& flag_;
  bool active_;
};

// What the frame rule of the families decides.
struct TFrameLook {
  bool Draw = false;
  TColor Color = clNone;
  int Lines = 1;
  bool Dotted = true;
};
// Focused, colour, width and pen of the element frame. ShowsFlatFrame is the
// family's answer for the flat look; AlertNeedsCanAlert for the inputs.
TFrameLook ComputeFrameLook(const TElementFamily& family, bool focused, bool showsFlatFrame,
                            bool alertNeedsCanAlert = false);
// Draws Lines nested outlines of Rect, each 1 pixel inside the one before;
// dotted pens show Background in their gaps.
void DrawElementFrame(QPainter& painter, QRect rect, const TFrameLook& look, TColor background);
// The 12 x 12 red-and-white exclamation marker.
void DrawAlertMarker(QPainter& painter, int x, int y);

}  // namespace qx
