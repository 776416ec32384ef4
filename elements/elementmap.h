#pragma once
// The element map (the 24 element types with kind code, type name, display
// name, simulator class, search flag and icon), the class catalogue and class
// registry that create simulators by class name, the element factory
// TEDesignController (creation with unique names, the Align routines, the
// free grid point of a paste), TEDFMParser and the drag object of element
// drags.
//
// Simulator classes make themselves known from their own .cpp files with
// QX_DECLARE_ELEMENT_CLASS(TEButtonSim); the library is linked whole so these
// declarations always run. A declared class is created by name once it is
// registered (RegisterClass, as the class library's registry: the design
// controller registers the page classes, the page window a few more).

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <span>
#include <string>

#include "foundation/gui/startup.h"

namespace qx {

// --- the element map ------------------------------------------------------------

struct TElementMapRow {
  const char* DisplayName;
  const char* ClassName;
  int Kind;
  const char* TypeName;
  bool Search;
  int Icon;
};

// Rows 1 to 24 (index 0 holds row 1).
std::span<const TElementMapRow> ElementMap();
// Row 1..24, nullptr outside.
const TElementMapRow* ElementMapRow(int row);
// The simulator class of a row (from the catalogue); nullptr when none is declared.
const QMetaObject* ElementMapClass(int row);

// The name equals, without regard to case, a row's class name.
bool IsElementClassName(const std::string& name);
inline bool IsSimulatorClassName(const std::string& name) {
  return IsElementClassName(name);
}
// Row whose simulator class is exactly Meta, or -1.
int ElementIndexByClass(const QMetaObject* meta);
// Row of the kind code, or -1.
int ElementKindIndexByCode(int kind);
// Icon of the row of the kind code, or -1.
int ElementIconByKind(int kind);
inline int ElementImageIndexByKind(int kind) {
  return ElementIconByKind(kind);
}

// --- class catalogue and registry ---------------------------------------------

using TClassFactory = std::function<QObject*(QObject* owner)>;

struct TElementClassInfo {
  std::string Name;         // as declared ("TEButtonSim")
  const QMetaObject* Meta;  // nullptr for stand-ins without a meta-object
  TClassFactory Create;
};

// Makes a class creatable by name (case-insensitive); a second declaration replaces the first.
void DeclareElementClass(const std::string& name, const QMetaObject* meta, TClassFactory create);
// The declared class of that name, or nullptr.
const TElementClassInfo* FindDeclaredClass(const std::string& name);
// The declared class with that meta-object, or nullptr.
const TElementClassInfo* FindDeclaredClass(const QMetaObject* meta);

// The class library's registry: registering again is harmless.
void RegisterClass(const std::string& name);
bool IsClassRegistered(const std::string& name);
// A registered and declared class, or nullptr.
const TElementClassInfo* FindClass(const std::string& name);
// Forgets every registration (tests).
void UnregisterAllClasses();

template <class T>
struct TElementClassDeclaration {
  explicit TElementClassDeclaration(const char* name) {
    DeclareElementClass(name, &T::staticMetaObject,
                        [](QObject* owner) -> QObject* { return new T(qobject_cast<QWidget*>(owner)); });
  }
};

#define QX_DECLARE_ELEMENT_CLASS(Class) \
  static const ::qx::TElementClassDeclaration<Class> qxElementClassDeclaration_##Class(#Class)

// The 56 standard classes and the 28 page classes, in registration order.
std::span<const char* const> StandardClassNames();
std::span<const char* const> PageClassNames();

// --- the element factory -----------------------------------------------------------

class TEDesignController : public QObject {
  Q_OBJECT

public:
  // Registers the standard classes, then the page classes.
  explicit TEDesignController(QObject* owner = nullptr);

  // The new control (named uniquely on the form) under Holder at Point; none
  // for an empty or unregistered class name, a missing form or holder, or an
  // exception during creation.
  QWidget* CreateElement(QWidget* holder, const std::string& className, QPoint point);
  QWidget* CreateNamedControl(QWidget* form, QWidget* holder, QPoint point, const std::string& className);
  QObject* CreateControl(QWidget* form, QWidget* holder, QPoint point, const std::string& className);
  // BaseName + the first N (1..number of the form's components) no component
  // of the form bears; empty when there is no form or none is free.
  static std::string UniqueControlName(QWidget* form, const std::string& baseName);

  // The Align menu. With Ctrl held the last selected control gives the reference.
  void AlignLefts(const QList<QWidget*>& selection);
  void AlignRights(const QList<QWidget*>& selection);
  void AlignHorizontalCentres(const QList<QWidget*>& selection);
  void CentreInParentHorizontally(const QList<QWidget*>& selection);
  void AlignTops(const QList<QWidget*>& selection);
  void AlignBottoms(const QList<QWidget*>& selection);
  void AlignVerticalCentres(const QList<QWidget*>& selection);
  void CentreInParentVertically(const QList<QWidget*>& selection);

  // The paste position: Point snapped and moved off the corners of the children.
  static void FindFreeGridPoint(QWidget* container, QPoint point, QPoint& result, bool snap, int gridY, int gridX);

  // The Ctrl test of the align routines; tests replace it.
  std::function<bool()> CtrlHeld;

  std::function<void(QObject* control)> OnCreateControl;

private:
  enum class Edge { Left, Right, HCentre, Top, Bottom, VCentre };
  void alignEdges(const QList<QWidget*>& selection, Edge edge);
  void centreInParent(const QList<QWidget*>& selection, bool horizontal);
};

// Carries a form-description text and the class-name question of the page window.
class TEDFMParser : public QObject {
  Q_OBJECT

public:
  explicit TEDFMParser(QObject* owner = nullptr) : QObject(owner) {}
  QString Data() const { return data_; }
  void SetData(const QString& v) { data_ = v; }
  std::function<void(QObject* sender, const std::string& className, bool& canContinue)> OnFindClass;

private:
  QString data_;
};

// Cursor numbers of element drags.
enum : int {
  crQxDrag = 8881,
  crQxNoDrop = 9991,
  crQxEditElement = 7771,
  crQxNoElementDrop = 6661,
};
// The screen's cursor table (ScreenCursor, RegisterScreenCursor) is the
// studio's one table of foundation/gui/startup.h.

// The drag object of element drags from the explorers and the palette.
class TQXDragObject {
public:
  explicit TQXDragObject(QWidget* control);
  ~TQXDragObject();
  TQXDragObject(const TQXDragObject&) = delete;
  TQXDragObject& operator=(const TQXDragObject&) = delete;

  QWidget* Control() const { return control_; }
  std::string ItemText;
  int MapRow = -1;
  void* SourceNode = nullptr;
  bool EditElementDrag = false;
  std::function<void(TQXDragObject*)> OnDestroy;

  int GetDragCursor(bool accepted, int x, int y) const;
  // No drag image is shown.
  void* GetDragImages() const { return nullptr; }

private:
  QPointer<QWidget> control_;
};

}  // namespace qx
