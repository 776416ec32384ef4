/*
 * Keeps a fixed table of element kinds, a catalogue that maps class names to factories, and a
 * process-wide registry of names that may be created; the design controller on top creates, names,
 * aligns and centres controls. The standard classes are declared during static initialisation, and
 * constructing a controller registers the names. A creation request then runs from CreateElement
 * through CreateNamedControl and CreateControl to FindClass, which needs a name to be both
 * declared and registered. The layout methods work in parent client coordinates through
 * ControlBounds and SetControlBounds, and go through screen coordinates only when the selected
 * controls have different parents.
 */
#include "elements/elementmap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "elements/designholder.h"
#include "elements/elementfamily.h"
#include "foundation/strutils.h"

namespace qx {

// --- the map -----------------------------------------------------------------------------

namespace {
// Row order matters: the lookups below hand out the position plus one, so "Panel" is row 1 and
// "File Box" is row 24. A row inserted in the middle shifts the number of every later one.
constexpr TElementMapRow kElementMap[] = {
    {"Panel", "TEBandSim", 6, "panel", true, 15},
    {"Condition Block", "TEConditionPanel", 7, "condpanel", true, 28},
    {"Script", "TEScriptControl", 11, "script", true, 34},
    {"Css", "TECssControl", 14, "css", true, 46},
    {"Xsl", "TEXSLControl", 18, "xsl", false, 41},
    {"Xsl Template", "TEXSLTemplateControl", 12, "xsltemplate", true, 41},
    {"Condition", "TEConditionTab", 8, "condition", false, 29},
    {"Richtext", "TERichViewEdit", 21, "richtext", true, 16},
    {"Text", "TETextField", 19, "text", true, 17},
    {"Html", "TEHTMLControl", 17, "html", true, 40},
    {"Image", "TEImageSim", 22, "image", true, 18},
    {"Dummy", "TEDummyText", 13, "dummy", true, 39},
    {"Graphic Text", "TEGraphicText", 29, "grtext", true, 44},
    {"Form", "TEFormPanel", 5, "form", true, 20},
    {"Button", "TEButtonSim", 27, "button", true, 27},
    {"Edit Box", "TEEditBoxSim", 15, "editbox", true, 21},
    {"Edit Area", "TEMultiEditBoxSim", 20, "editarea", true, 22},
    {"Check Box", "TECheckBoxSim", 25, "checkbox", true, 23},
    {"Radio Button", "TERadioButtonSim", 24, "radiobutton", true, 24},
    {"Combo Box", "TEComboBoxSim", 26, "combobox", true, 25},
    {"List Box", "TEListBoxSim", 23, "listbox", true, 26},
    {"Action", "TEAction", 28, "action", true, 30},
    {"Object", "TEObjectSim", 30, "object", false, 19},
    {"File Box", "TEFileInput", 16, "filebox", true, 31},
};

constexpr const char* kStandardClasses[] = {"TForm",
                                            "TButton",
                                            "TMainMenu",
                                            "TPopupMenu",
                                            "TLabel",
                                            "TEdit",
                                            "TMemo",
                                            "TRadioButton",
                                            "TCheckBox",
                                            "TListBox",
                                            "TComboBox",
                                            "TPrintDialog",
                                            "TGroupBox",
                                            "TRadioGroup",
                                            "TPanel",
                                            "TBitBtn",
                                            "TSpeedButton",
                                            "TMaskEdit",
                                            "TStringGrid",
                                            "TImage",
                                            "TShape",
                                            "TBevel",
                                            "TScrollBox",
                                            "TTabControl",
                                            "TPageControl",
                                            "TTreeView",
                                            "TListView",
                                            "TImageList",
                                            "THeaderControl",
                                            "TRichEdit",
                                            "TStatusBar",
                                            "TTrackBar",
                                            "TProgressBar",
                                            "TUpDown",
                                            "THotKey",
                                            "TTimer",
                                            "TPaintBox",
                                            "TOpenDialog",
                                            "TTabSheet",
                                            "TSaveDialog",
                                            "TFontDialog",
                                            "TToolBar",
                                            "TCoolBar",
                                            "TToolButton",
                                            "TAnimate",
                                            "TNotebook",
                                            "TScrollBar",
                                            "TFindDialog",
                                            "TReplaceDialog",
                                            "TOpenPictureDialog",
                                            "TSavePictureDialog",
                                            "TSplitter",
                                            "TPrinterSetupDialog",
                                            "TColorDialog",
                                            "TStaticText",
                                            "TDateTimePicker"};

// These names are only registered here. Of them, this code declares TDesignHolder and
// TEDesignController; FindClass returns null for another name until DeclareElementClass has been
// called for it.
constexpr const char* kPageClasses[] = {
    "TDesignHolder", "TEButtonSim",       "TERadioButtonSim", "TELabelSim",
    "TEComboBoxSim", "TEListBoxSim",      "TECheckBoxSim",    "TETextField",
    "TEEditBoxSim",  "TEMultiEditBoxSim", "TERichViewEdit",   "TEImageSim",
    "TEGraphicText", "TEDummyText",       "TEHLineSim",       "TEVLineSim",
    "TEFormPanel",   "TERepeatPanel",     "TEBandSim",        "TEDesignController",
    "TEFileInput",   "TEScriptControl",   "TEDummyControl",   "TEXSLTemplateControl",
    "TEHtmlField",   "TECSSControl",      "TEXSLControl",     "TEHTMLControl"};

// The ordering also decides which keys are equal: two names for which CompareText returns 0 share
// one entry in the maps below.
struct TCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

// The function-local static is built on first use, so a DeclareElementClass call made during
// static initialisation finds a constructed map, whichever source file is initialised first.
std::map<std::string, TElementClassInfo, TCaseLess>& Catalogue() {
  static std::map<std::string, TElementClassInfo, TCaseLess> catalogue;
  return catalogue;
}

// Only the presence of a key counts; the stored bool is not read. Being separate from the
// catalogue, it can be cleared without losing any factory.
std::map<std::string, bool, TCaseLess>& Registry() {
  static std::map<std::string, bool, TCaseLess> registry;
  return registry;
}

// Stand-ins of the class library's standard classes: the form reader only
// needs them to exist.
template <class W>
QObject* MakeWidget(QObject* owner) {
  // An owner that is null or not a widget casts to null, and the new widget then has no parent.
  return new W(qobject_cast<QWidget*>(owner));
}
QObject* MakeObject(QObject* owner) {
  return new QObject(owner);
}

// Exact names are tested first, then the substring "Dialog", and whatever is left, such as
// TStringGrid, becomes a plain QWidget. A new name that needs its own widget must be tested before
// that last line.
TClassFactory StandardFactory(const std::string& name) {
  if (name == "TForm" || name == "TScrollBox" || name == "TPaintBox" || name == "TTabSheet") return MakeWidget<QWidget>;
  if (name == "TButton" || name == "TBitBtn" || name == "TSpeedButton") return MakeWidget<QPushButton>;
  if (name == "TLabel" || name == "TStaticText") return MakeWidget<QLabel>;
  if (name == "TEdit" || name == "TMaskEdit") return MakeWidget<QLineEdit>;
  if (name == "TMemo" || name == "TRichEdit") return MakeWidget<QPlainTextEdit>;
  if (name == "TRadioButton") return MakeWidget<QRadioButton>;
  if (name == "TCheckBox") return MakeWidget<QCheckBox>;
  if (name == "TListBox") return MakeWidget<QListWidget>;
  if (name == "TComboBox") return MakeWidget<QComboBox>;
  if (name == "TPanel" || name == "TGroupBox" || name == "TRadioGroup" || name == "TBevel" || name == "TShape")
    return MakeWidget<QFrame>;
  // These become bare QObjects, so the widget cast in CreateControl fails for them and the
  // parenting and placing steps are skipped.
  if (name.find("Dialog") != std::string::npos || name == "TMainMenu" || name == "TPopupMenu" || name == "TImageList" ||
      name == "TTimer")
    return MakeObject;
  return MakeWidget<QWidget>;
}

// Only factories are stored at this stage; no widget is built before the application object
// exists. The standard classes get a null meta object, so they can be found by name but not by
// meta object.
const bool kStandardDeclared = [] {
  for (const char* n : kStandardClasses) DeclareElementClass(n, nullptr, StandardFactory(n));
  DeclareElementClass("TDesignHolder", &TDesignHolder::staticMetaObject,
                      [](QObject* owner) -> QObject* { return new TDesignHolder(qobject_cast<QWidget*>(owner)); });
  DeclareElementClass("TEDesignController", &TEDesignController::staticMetaObject,
                      [](QObject* owner) -> QObject* { return new TEDesignController(owner); });
  return true;
}();
}  // namespace

std::span<const TElementMapRow> ElementMap() {
  return kElementMap;
}

// Rows count from 1: row 1 reads index 0 and row 24 reads index 23, while 0 and 25 give null.
const TElementMapRow* ElementMapRow(int row) {
  if (row < 1 || row > static_cast<int>(std::size(kElementMap))) return nullptr;
  return &kElementMap[row - 1];
}

// Null can mean a row out of range, a class not declared yet, or one declared without a meta
// object.
const QMetaObject* ElementMapClass(int row) {
  const TElementMapRow* r = ElementMapRow(row);
  if (!r) return nullptr;
  const TElementClassInfo* info = FindDeclaredClass(r->ClassName);
  return info ? info->Meta : nullptr;
}

// Looks only at the element table, so a class that is merely declared or registered, such as
// TDesignHolder, gives false.
bool IsElementClassName(const std::string& name) {
  for (const auto& r : kElementMap)
    if (SameText(name, r.ClassName)) return true;
  return false;
}

int ElementIndexByClass(const QMetaObject* meta) {
  // Rows whose class is not declared yield a null meta object, so without this check a null
  // argument would match the first such row.
  if (!meta) return -1;
  // The match is by identity: a class derived from a listed one is not found under its base and
  // gives -1.
  for (int i = 1; i <= static_cast<int>(std::size(kElementMap)); ++i)
    if (ElementMapClass(i) == meta) return i;
  return -1;
}

// The loop index starts at 0 but the result is a row number for ElementMapRow, hence the plus one.
// If rows shared a kind, the first would win.
int ElementKindIndexByCode(int kind) {
  for (int i = 0; i < static_cast<int>(std::size(kElementMap)); ++i)
    if (kElementMap[i].Kind == kind) return i + 1;
  return -1;
}

int ElementIconByKind(int kind) {
  const int row = ElementKindIndexByCode(kind);
  return row < 0 ? -1 : kElementMap[row - 1].Icon;
}

// --- catalogue and registry --------------------------------------------------------------

void DeclareElementClass(const std::string& name, const QMetaObject* meta, TClassFactory create) {
  // Declaring a name again overwrites its entry in place, so pointers handed out earlier by
  // FindDeclaredClass stay valid but then show the new data.
  Catalogue()[name] = TElementClassInfo{name, meta, std::move(create)};
}

const TElementClassInfo* FindDeclaredClass(const std::string& name) {
  auto& c = Catalogue();
  auto it = c.find(name);
  return it == c.end() ? nullptr : &it->second;
}

const TElementClassInfo* FindDeclaredClass(const QMetaObject* meta) {
  if (!meta) return nullptr;
  // Scans the whole catalogue in name order; if several names share a meta object, the first in
  // that order is returned.
  for (const auto& [name, info] : Catalogue())
    if (info.Meta == meta) return &info;
  return nullptr;
}

// Accepts a name that is not declared yet, and registering it twice changes nothing.
void RegisterClass(const std::string& name) {
  Registry()[name] = true;
}

bool IsClassRegistered(const std::string& name) {
  return Registry().count(name) > 0;
}

// The gate for creation: a declared class stays unavailable until its name is registered, and a
// registered name gives null until it is declared.
const TElementClassInfo* FindClass(const std::string& name) {
  if (!IsClassRegistered(name)) return nullptr;
  return FindDeclaredClass(name);
}

// Affects every controller in the process. The catalogue is kept, so registering a name again is
// enough to make its class creatable.
void UnregisterAllClasses() {
  Registry().clear();
}

std::span<const char* const> StandardClassNames() {
  return kStandardClasses;
}
std::span<const char* const> PageClassNames() {
  return kPageClasses;
}

// --- the design controller ---------------------------------------------------------------

TEDesignController::TEDesignController(QObject* owner) : QObject(owner) {
  (void)kStandardDeclared;
  for (const char* n : kStandardClasses) RegisterClass(n);
  for (const char* n : kPageClasses) RegisterClass(n);
  // Kept as a replaceable callable; alignEdges treats an empty one as Ctrl not held.
  CtrlHeld = [] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0; };
}

QWidget* TEDesignController::CreateElement(QWidget* holder, const std::string& className, QPoint point) {
  // The controller's owner serves as the form. If it is not a widget, form is null and
  // CreateControl returns null.
  QWidget* form = qobject_cast<QWidget*>(parent());
  QWidget* control = CreateNamedControl(form, holder, point, className);
  return control;
}

QWidget* TEDesignController::CreateNamedControl(QWidget* form, QWidget* holder, QPoint point,
                                                const std::string& className) {
  // Also protects the substr(1) below, which would throw on an empty string.
  if (Trim(className).empty()) return nullptr;
  // The base name drops the first letter of the class, so TEBandSim leads to names such as
  // EBandSim1.
  const std::string name = UniqueControlName(form, className.substr(1));
  QObject* made = CreateControl(form, holder, point, className);
  auto* control = qobject_cast<QWidget*>(made);
  // CreateControl has already raised OnCreateControl by now, so its handler sees the control
  // before this name is set.
  if (control) control->setObjectName(QString::fromStdString(name));
  return control;
}

QObject* TEDesignController::CreateControl(QWidget* form, QWidget* holder, QPoint point, const std::string& className) {
  const TElementClassInfo* info = FindClass(className);
  if (!info || !form || !holder) return nullptr;
  try {
    QObject* made = info->Create(form);
    if (!made) return nullptr;
    if (auto* w = qobject_cast<QWidget*>(made)) {
      w->hide();
      // The control is created under the form and only then moved into the holder. Qt leaves a
      // reparented widget hidden, so the show() at the end is required, and placing it first
      // avoids a visible jump.
      w->setParent(holder);
      QRect b = ControlBounds(w);
      // A zero coordinate means "keep the control's own": the point (0, 40) changes only the top.
      // The move functions leave the size alone.
      if (point.y() != 0) b.moveTop(point.y());
      if (point.x() != 0) b.moveLeft(point.x());
      SetControlBounds(w, b);
      w->show();
    }
    // The handler runs inside the try block, so an exception from it also ends in a null result.
    if (OnCreateControl) OnCreateControl(made);
    return made;
  } catch (...) {
    return nullptr;
  }
}

std::string TEDesignController::UniqueControlName(QWidget* form, const std::string& baseName) {
  if (!form) return std::string();
  // The search is recursive, so names used inside nested containers count as taken too.
  const QList<QObject*> owned = form->findChildren<QObject*>();
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(owned.size()));
  for (QObject* o : owned) names.push_back(o->objectName().toStdString());
  for (int n = 1; n <= owned.size(); ++n) {
    const std::string candidate = baseName + std::to_string(n);
    bool taken = false;
    for (const auto& s : names)
      if (SameText(s, candidate)) {
        taken = true;
        break;
      }
    if (!taken) return candidate;
  }
  return std::string();
}

namespace {
// Strict: a widget is not its own ancestor. b must not be null.
bool IsAncestorOf(const QWidget* a, const QWidget* b) {
  for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
    if (p == a) return true;
  return false;
}
}  // namespace

void TEDesignController::alignEdges(const QList<QWidget*>& selection, Edge edge) {
  QList<QWidget*> work;
  for (QWidget* w : selection)
    if (w) work.append(w);
  // Null entries are merely dropped, but a single control without a parent cancels the whole
  // operation before anything has moved.
  for (QWidget* w : work)
    if (!w->parentWidget()) return;
  if (work.size() < 2) return;
  const bool ctrl = CtrlHeld && CtrlHeld();
  // The reference coordinate of a control in its parent's client coordinates.
  auto refPoint = [edge](QWidget* w) {
    // Right and bottom are taken as position plus size, one more than QRect::right() and bottom():
    // x 10 with width 50 gives 60.
    const QRect b = ControlBounds(w);
    switch (edge) {
      case Edge::Left: return QPoint(b.x(), b.y());
      case Edge::Right: return QPoint(b.x() + b.width(), b.y());
      case Edge::HCentre: return QPoint(b.x() + b.width() / 2, b.y());
      case Edge::Top: return QPoint(b.x(), b.y());
      case Edge::Bottom: return QPoint(b.x(), b.y() + b.height());
      default: return QPoint(b.x(), b.y() + b.height() / 2);
    }
  };
  const bool horizontal = edge == Edge::Left || edge == Edge::Right || edge == Edge::HCentre;
  auto apply = [edge](QWidget* w, int value) {
    // The exact inverse of refPoint, so the reference control stays put. Halves are cut the same
    // way in both: x 10 with width 25 has centre 22, and 22 - 12 gives 10 again.
    QRect b = ControlBounds(w);
    switch (edge) {
      case Edge::Left: b.moveLeft(value); break;
      case Edge::Right: b.moveLeft(value - b.width()); break;
      case Edge::HCentre: b.moveLeft(value - b.width() / 2); break;
      case Edge::Top: b.moveTop(value); break;
      case Edge::Bottom: b.moveTop(value - b.height()); break;
      case Edge::VCentre: b.moveTop(value - b.height() / 2); break;
    }
    SetControlBounds(w, b);
  };
  QWidget* parent0 = work.first()->parentWidget();
  const bool sameParent =
      std::all_of(work.begin(), work.end(), [&](QWidget* w) { return w->parentWidget() == parent0; });
  if (sameParent) {
    int value;
    // With Ctrl held the last selected control is the reference; otherwise the outermost
    // coordinate decides.
    if (ctrl) {
      const QPoint p = refPoint(work.last());
      value = horizontal ? p.x() : p.y();
    } else {
      // Left and top take the smallest value; right, bottom and both centres take the largest.
      // Lefts of 10 and 30 align at 10, centres of 40 and 55 at 55.
      const bool smallest = edge == Edge::Left || edge == Edge::Top;
      value = horizontal ? refPoint(work.first()).x() : refPoint(work.first()).y();
      for (QWidget* w : work) {
        const int v = horizontal ? refPoint(w).x() : refPoint(w).y();
        value = smallest ? std::min(value, v) : std::max(value, v);
      }
    }
    for (QWidget* w : work) apply(w, value);
    return;
  }
  QList<QWidget*> filtered;
  // Leaves out each control that contains another selected one, since moving the container would
  // carry the inner control along and spoil its alignment.
  for (QWidget* w : work) {
    bool ancestor = false;
    for (QWidget* o : work)
      if (o != w && IsAncestorOf(w, o)) ancestor = true;
    if (!ancestor) filtered.append(w);
  }
  // Counted again, because the filter may have left a single control.
  if (filtered.size() < 2) return;
  auto toScreen = [&](QWidget* w) {
    QWidget* p = w->parentWidget();
    // refPoint counts from inside the parent's border while mapToGlobal expects widget
    // coordinates, so the client origin is added. With an origin of 3, a child at left 10 is
    // mapped from 13.
    return p->mapToGlobal(refPoint(w) + ClientOriginOf(p));
  };
  QPoint chosen;
  if (ctrl) {
    chosen = toScreen(filtered.last());
  } else {
    // In this branch only right and bottom look for the largest screen coordinate; left, top and
    // both centres take the smallest.
    const bool larger = edge == Edge::Right || edge == Edge::Bottom;
    chosen = toScreen(filtered.first());
    for (int i = 1; i < filtered.size(); ++i) {
      const QPoint s = toScreen(filtered[i]);
      const int c = horizontal ? s.x() : s.y(), cur = horizontal ? chosen.x() : chosen.y();
      // The whole point is kept although one axis decides, because mapping it back needs both
      // coordinates. On a tie the earlier control stays the reference.
      if (larger ? c > cur : c < cur) chosen = s;
    }
  }
  for (QWidget* w : filtered) {
    QWidget* p = w->parentWidget();
    // Each control maps the same screen point into its own parent and takes off that parent's
    // client origin, reversing toScreen.
    const QPoint local = p->mapFromGlobal(chosen) - ClientOriginOf(p);
    apply(w, horizontal ? local.x() : local.y());
  }
}

void TEDesignController::centreInParent(const QList<QWidget*>& selection, bool horizontal) {
  QList<QWidget*> work;
  for (QWidget* w : selection)
    if (w) work.append(w);
  if (work.isEmpty()) return;
  for (QWidget* w : work)
    if (!w->parentWidget()) return;
  QWidget* parent = work.first()->parentWidget();
  QList<QWidget*> group;
  // Only controls that share the first one's parent are moved; the others stay where they are.
  for (QWidget* w : work)
    if (w->parentWidget() == parent) group.append(w);
  // Opposite extremes, so the first control sets both. The group holds at least the first selected
  // control, so they are always replaced.
  int lo = INT32_MAX, hi = INT32_MIN;
  for (QWidget* w : group) {
    const QRect b = ControlBounds(w);
    lo = std::min(lo, horizontal ? b.x() : b.y());
    hi = std::max(hi, horizontal ? b.x() + b.width() : b.y() + b.height());
  }
  const QRect client = ClientRectOf(parent);
  const int extent = hi - lo;
  // One shift for the whole group keeps the gaps between its controls. Spans 10 to 30 and 50 to 80
  // in a client width of 200 give 100 - 10 - 35 = 55, so the group then covers 65 to 135, centred
  // on 100.
  const int shift = (horizontal ? client.width() : client.height()) / 2 - lo - extent / 2;
  for (QWidget* w : group) {
    QRect b = ControlBounds(w);
    if (horizontal)
      b.moveLeft(b.x() + shift);
    else
      b.moveTop(b.y() + shift);
    SetControlBounds(w, b);
  }
}

void TEDesignController::AlignLefts(const QList<QWidget*>& s) {
  alignEdges(s, Edge::Left);
}
void TEDesignController::AlignRights(const QList<QWidget*>& s) {
  alignEdges(s, Edge::Right);
}
void TEDesignController::AlignHorizontalCentres(const QList<QWidget*>& s) {
  alignEdges(s, Edge::HCentre);
}
void TEDesignController::CentreInParentHorizontally(const QList<QWidget*>& s) {
  centreInParent(s, true);
}
void TEDesignController::AlignTops(const QList<QWidget*>& s) {
  alignEdges(s, Edge::Top);
}
void TEDesignController::AlignBottoms(const QList<QWidget*>& s) {
  alignEdges(s, Edge::Bottom);
}
void TEDesignController::AlignVerticalCentres(const QList<QWidget*>& s) {
  alignEdges(s, Edge::VCentre);
}
void TEDesignController::CentreInParentVertically(const QList<QWidget*>& s) {
  centreInParent(s, false);
}

void TEDesignController::FindFreeGridPoint(QWidget* container, QPoint point, QPoint& result, bool snap, int gridY,
                                           int gridX) {
  const QPoint start(std::max(0, point.x()), std::max(0, point.y()));
  // Set before any early return, so the caller gets a usable point with negative coordinates
  // raised to 0 even without a container.
  result = start;
  if (!container) return;
  if (auto* f = AsElementFamily(container))
    if (f->IsDestroying()) return;
  // A grid step of 0 counts as 2. A negative step passes through, and snapTo then leaves the
  // coordinate unchanged.
  const int gx = gridX == 0 ? 2 : gridX, gy = gridY == 0 ? 2 : gridY;
  auto snapTo = [](int c, int step, int startC) {
    if (step <= 0) return c;
    const int r = c % step;
    if (r == 0) return c;
    // Rounds to the nearest grid line, with a half going up; the check below adds a step if that
    // fell before the start. With step 8, 21 becomes 24, and 19 first drops to 16 and then also
    // becomes 24.
    if (std::lround(static_cast<double>(r) / step) == 1)
      c += step - r;
    else
      c -= r;
    if (c < startC) c += step;
    return c;
  };
  int x = start.x(), y = start.y();
  if (snap) {
    x = snapTo(x, gx, start.x());
    y = snapTo(y, gy, start.y());
  }
  const QRect client = ClientRectOf(container);
  // A point outside the client area goes back to the left or top edge, not to the nearest one.
  // right() is the last pixel inside: 199 for a width of 200 starting at 0.
  if (x > client.right() || x < client.left()) x = client.left();
  if (y > client.bottom() || y < client.top()) y = client.top();
  result = QPoint(x, y);
  QList<QPoint> corners;
  // Only top left corners are compared, so a spot counts as free even if it lies over the middle
  // of another child. Hidden children count, separate windows do not.
  for (QObject* o : container->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
      corners.append(ControlBounds(static_cast<QWidget*>(o)).topLeft());
  // Without children the snapped point is already free. A step as large as the client area leaves
  // no room to move along the grid, so the point is accepted as it is.
  if (corners.isEmpty() || client.isEmpty() || gx >= client.width() || gy >= client.height()) return;
  auto probe = [&](QPoint p) {
    // Walks diagonally, each axis wrapping on its own, and tests one point more than there are
    // children: four for three children. result changes only on success.
    for (int i = 0; i <= corners.size(); ++i) {
      if (!corners.contains(p)) {
        result = p;
        return true;
      }
      p += QPoint(gx, gy);
      if (p.x() > client.right()) p.setX(client.left());
      if (p.y() > client.bottom()) p.setY(client.top());
    }
    return false;
  };
  if (probe(result)) return;
  // The second walk starts one step right of the top left corner. If it fails too, the corner
  // itself is returned, occupied or not.
  if (probe(QPoint(client.left() + gx, client.top()))) return;
  result = client.topLeft();
}

// --- drag object --------------------------------------------------------------------------

TQXDragObject::TQXDragObject(QWidget* control) : control_(control) {
  // The four codes GetDragCursor can return are registered here, before this object can be asked
  // for one. The two refusing codes share the same cursor shape.
  RegisterScreenCursor(crQxDrag, QCursor(Qt::DragCopyCursor));
  RegisterScreenCursor(crQxNoDrop, QCursor(Qt::ForbiddenCursor));
  RegisterScreenCursor(crQxEditElement, QCursor(Qt::DragLinkCursor));
  RegisterScreenCursor(crQxNoElementDrop, QCursor(Qt::ForbiddenCursor));
}

TQXDragObject::~TQXDragObject() {
  // The members still exist while the handler runs, but it must neither delete the object nor let
  // an exception out, which would end the program because destructors are noexcept by default.
  if (OnDestroy) OnDestroy(this);
}

// The two position arguments are ignored: acceptance and EditElementDrag alone choose the code, so
// a refused element edit drag gives crQxNoElementDrop.
int TQXDragObject::GetDragCursor(bool accepted, int, int) const {
  if (accepted) return EditElementDrag ? crQxEditElement : crQxDrag;
  return EditElementDrag ? crQxNoElementDrop : crQxNoDrop;
}

}  // namespace qx
