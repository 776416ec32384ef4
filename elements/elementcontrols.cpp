/*
 * Connects the visual controls of the form designer with the model elements they stand for.
 * Controls are recognised by casting to the element family or the design holder, and their
 * properties are reached by name through Qt's meta-object system. Model values travel as text: a
 * property path and value are first tried on the control's "htmlattributes" object and then
 * handled as a rect, font, background, border or options group. Bounds can also go back from
 * control to element, after which the element's own rectangle is applied to the control. Project
 * membership, page locks, the current selection and error reporting come from four hooks that the
 * application installs, and an empty hook has a defined fallback.
 */
#include "elements/elementcontrols.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

#include "elements/customcontrol.h"
#include "elements/custominput.h"
#include "elements/custompanel.h"
#include "elements/designholder.h"
#include "elements/elementfamily.h"
#include "elements/formstyle.h"
#include "elements/imagesim.h"
#include "elements/optionlist.h"
#include "elements/richtext.h"
#include "foundation/colorutils.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "model/element.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/multielement.h"
#include "pagemodel/xmlvalues.h"

namespace qx {

namespace {
// Application callbacks, empty until their setters run. Without g_membership no element counts as
// part of a project, without g_reporter a message box is shown, without g_pageLock no page counts
// as locked, and without g_selection the context menu stays empty.
TProjectMembershipHook g_membership;
TInvalidValueReporter g_reporter;
TPageWindowLockHook g_pageLock;
TDesignSelectionHook g_selection;

bool InProject(const TBaseElement* element) {
  return element && g_membership && g_membership(element);
}

// Walks the whole meta-object, inherited properties included, and returns the first match. The -1
// for a null object or empty name is what lets the property helpers built on it accept both
// without a check of their own.
int FindProperty(const QObject* object, const std::string& name) {
  if (!object || name.empty()) return -1;
  const QMetaObject* mo = object->metaObject();
  for (int i = 0; i < mo->propertyCount(); ++i)
    if (SameText(mo->property(i).name(), name)) return i;
  return -1;
}

bool IsTextEditControl(const QObject* control) {
  return qobject_cast<const TECustomInput*>(control) || qobject_cast<const TECustomMultiInput*>(control) ||
         qobject_cast<const TECustomRichViewEdit*>(control);
}

// Tells SetElementPropertyText how to go on: NotSet lets it try the group handling, Set ends the
// work, and Invalid ends it with a report.
enum class SetResult { NotSet, Set, Invalid };

// With showErrors false a bad value passes silently, which is how a bulk copy from the model runs.
// An installed reporter replaces the message box instead of adding to it.
void ReportInvalid(bool showErrors, const std::string& value, const std::string& path) {
  if (!showErrors) return;
  if (g_reporter) {
    g_reporter(value, path);
    return;
  }
  QXMessageDlg("Quillon Application Studio", "\"" + value + "\" is not a valid value for \"" + path + "\".",
               TMsgDlgType::mtWarning, mbOKOnly);
}

// Leaves value untouched on failure, so callers can preset a default before the call.
bool ReadNumber(const std::string& text, int& value) {
  std::int32_t v = 0;
  if (!TryReadInteger(Trim(text), v)) return false;
  value = v;
  return true;
}

// Converts the text to the type of the named property and writes it. The object may be the
// control's attribute object or something nested in it, while control stays the widget itself,
// because a blank colour is expressed on the control and not on the attribute. A missing property
// gives NotSet.
SetResult DirectSet(QObject* control, QObject* object, const std::string& name, const std::string& value) {
  const int index = FindProperty(object, name);
  if (index < 0) return SetResult::NotSet;
  const QMetaProperty mp = object->metaObject()->property(index);
  try {
    // Enumerations and booleans come before the type switch because SetPropertyVariant does its
    // own matching of key names, numbers and true/false words.
    if (mp.isEnumType() || mp.metaType().id() == QMetaType::Bool) {
      SetPropertyVariant(object, mp.name(), ToQString(value));
      return SetResult::Set;
    }
    switch (mp.metaType().id()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong: {
        if (IsColorProperty(object, mp.name())) {
          // A blank colour means inheriting: the colour property keeps its number and the
          // control's parentcolor is switched on instead.
          if (Trim(value).empty()) {
            SetPropertyVariant(control, "parentcolor", true);
            return SetResult::Set;
          }
          const TColor c = HtmlColorToColor(value);
          if (c == clNone) return SetResult::Invalid;
          SetPropertyVariant(object, mp.name(), static_cast<int>(c));
          return SetResult::Set;
        }
        int n = 0;
        // Text that is not a number leaves the property as it was but still returns Set, so the
        // caller neither reports it nor tries the group handling. The floating-point case below
        // works the same way.
        if (ReadNumber(value, n)) SetPropertyVariant(object, mp.name(), n);
        return SetResult::Set;
      }
      case QMetaType::Double:
      case QMetaType::Float: {
        bool ok = false;
        const double d = ToQString(Trim(value)).toDouble(&ok);
        if (ok) SetPropertyVariant(object, mp.name(), d);
        return SetResult::Set;
      }
      case QMetaType::QString: SetPropertyVariant(object, mp.name(), ToQString(value)); return SetResult::Set;
      default: break;
    }
    // An object-valued property cannot take text. Returning NotSet lets a path such as "options"
    // pass from here to the group handling, which fills the object itself.
    if (mp.metaType().flags() & QMetaType::PointerToQObject) return SetResult::NotSet;
    SetPropertyVariant(object, mp.name(), ToQString(value));
    return SetResult::Set;
  } catch (...) {
    return SetResult::Invalid;
  }
}

// Picks the group from the part before the first dot, so "font.size" gives "font". For "options"
// the value decides too: it must be empty, start with "<" after leading blanks, or look like
// "(a),1", that is, start with "(", contain ")," and end in 0 or 1. Other options text yields an
// empty group and is left alone by GroupSet's caller.
std::string GroupOf(const std::string& path, const std::string& value) {
  const std::string first = LowerCase(Trim(TextBeforeFirst(path, ".", path)));
  if (first == "rect" || first == "font" || first == "background" || first == "border") return first;
  if (first == "options") {
    const std::string v = value;
    const std::string lead = TrimLeft(v);
    if (v.empty() ||
        (StartsWithText(v, "(") && v.find("),") != std::string::npos && !v.empty() &&
         (v.back() == '0' || v.back() == '1')) ||
        (!lead.empty() && lead[0] == '<'))
      return first;
  }
  return std::string();
}

// Prefers a "font" property so that reading and SetControlFont's writing go through the same
// place; an object that has neither a property nor a widget font gets the default QFont.
QFont ControlFont(const QObject* control) {
  const int i = FindProperty(control, "font");
  if (i >= 0) return control->metaObject()->property(i).read(control).value<QFont>();
  if (control->isWidgetType()) return static_cast<const QWidget*>(control)->font();
  return QFont();
}

void SetControlFont(QObject* control, const QFont& f) {
  const int i = FindProperty(control, "font");
  if (i >= 0 && control->metaObject()->property(i).isWritable()) {
    control->metaObject()->property(i).write(control, f);
    return;
  }
  if (control->isWidgetType()) static_cast<QWidget*>(control)->setFont(f);
}

// Applies one member of a group, named by the text after the first dot; an unknown member changes
// nothing. The attrs argument may be null, in which case background and options are skipped while
// rect, font and border still work from the control alone.
void GroupSet(QObject* control, QObject* attrs, const std::string& group, const std::string& path,
              const std::string& value, bool showErrors) {
  const std::string sub = LowerCase(Trim(TextAfterFirst(path, ".", "")));
  const std::string v = Trim(value);
  if (group == "rect") {
    if (control->isWidgetType()) SetControlBoundsText(static_cast<QWidget*>(control), sub, v);
  } else if (group == "font") {
    QFont f = ControlFont(control);
    if (sub == "family") {
      const QStringList installed = QFontDatabase::families();
      // The value is a preference list separated by semicolons. The first name that matches an
      // installed family wins, in the installed spelling; with "Foo;Arial" and no Foo installed,
      // Arial is taken. If none match, the family stays as it was.
      for (const std::string& name : SplitAndTrim(v, ';')) {
        bool found = false;
        for (const QString& fam : installed)
          if (fam.compare(ToQString(name), Qt::CaseInsensitive) == 0) {
            f.setFamily(fam);
            found = true;
            break;
          }
        if (found) break;
      }
    } else if (sub == "size") {
      f.setPointSize(ParseFontSize(v));
    } else if (sub == "style") {
      f.setItalic(SameText(v, "italic") || SameText(v, "oblique"));
    } else if (sub == "weight") {
      f.setBold(SameText(v, "bold"));
    } else if (sub == "decoration") {
      f.setUnderline(SameText(v, "underline"));
      f.setStrikeOut(SameText(v, "line-through"));
    } else if (sub == "color") {
      TColor c = HtmlColorToColor(v);
      // An unreadable colour is handled in two ways: with errors shown it is reported and the old
      // colour stays, while a silent load falls back to the window text colour.
      if (c == clNone) {
        ReportInvalid(showErrors, value, path);
        if (showErrors) return;
        c = clWindowText;
      }
      if (control->isWidgetType()) SetControlFontColor(static_cast<QWidget*>(control), c);
      // The colour is not part of QFont, so this branch returns before the font is written back.
      return;
    } else {
      return;
    }
    SetControlFont(control, f);
  } else if (group == "background") {
    if (!attrs) return;
    if (sub == "color") {
      if (!v.empty()) {
        const TColor c = HtmlColorToColor(v);
        if (c == clNone) return;
        SetPropertyVariant(attrs, "bgcolor", static_cast<int>(c));
        // An explicit colour has to switch off inheritance from the parent, the counterpart of the
        // blank value below, which switches it on again.
        SetPropertyVariant(control, "parentcolor", false);
      } else if (qobject_cast<TCustomDesignHolder*>(control)) {
        SetPropertyVariant(attrs, "bgcolor", static_cast<int>(0x00FFFFFF));
      } else {
        SetPropertyVariant(control, "parentcolor", true);
      }
    } else if (sub == "image") {
      SetPropertyVariant(attrs, "background", ToQString(value));
    }
  } else if (group == "border") {
    QObject* border = GetClassPropertyObject(control, "border");
    if (!border) return;
    if (sub == "width") {
      int n = 0;
      // Unreadable width text counts as zero here, unlike in DirectSet, where it leaves the old
      // number in place.
      if (!ReadNumber(v, n)) n = 0;
      SetPropertyVariant(border, "borderwidth", n);
    } else if (sub == "color") {
      if (!v.empty()) {
        const TColor c = HtmlColorToColor(v);
        if (c != clNone) SetPropertyVariant(border, "flatcolor", static_cast<int>(c));
      } else {
        // A blank border colour takes the control's own colour, so the border blends into its
        // face; the constant serves controls that publish no "color".
        const QVariant color = GetPropertyVariant(control, "color");
        SetPropertyVariant(border, "flatcolor", color.isValid() ? color.toInt() : 0x00FFFFFF);
      }
    }
  } else if (group == "options") {
    auto* options = qobject_cast<TESelectOptions*>(attrs ? GetClassPropertyObject(attrs, "options") : nullptr);
    if (!options) return;
    std::vector<std::string> values, captions;
    TBooleanList selected;
    ParseOptionsValue(value, values, captions, selected);
    // One change for the whole list: the simulator re-checks its index and repaints once.
    options->BeginUpdate();
    options->Clear();
    // The value list sets the number of entries. Captions and selection marks may be shorter: with
    // two values and one caption and mark, the second entry gets an empty caption and is not
    // selected.
    for (size_t i = 0; i < values.size(); ++i)
      options->Add(ToQString(i < captions.size() ? captions[i] : ""), ToQString(values[i]),
                   static_cast<int>(i) < selected.Count() && selected.GetItem(static_cast<int>(i)));
    options->EndUpdate();
  }
}
}  // namespace

// --- families and links ----------------------------------------------------------------

bool IsPageElementControl(const QObject* control) {
  return AsElementFamily(control) != nullptr;
}

bool IsTextInputElementControl(const QObject* control) {
  return IsTextEditControl(control);
}

// Maps a control to its model node: a family control to its element, a design holder to its page.
// Other objects, and a family control that is not bound, give null.
TBaseElement* GetElementControlNode(const QObject* control) {
  if (auto* f = AsElementFamily(control)) return f->Element();
  if (auto* h = qobject_cast<const TCustomDesignHolder*>(control)) return h->Page();
  return nullptr;
}

TBaseElement* GetOwnedElementNode(const QObject* owner, const QObject* control) {
  if (!owner || !control || !OwnsComponent(owner, control)) return nullptr;
  return GetElementControlNode(control);
}

// Clears the element link from the control down through its whole child tree, passing through
// children that are not element controls so that family members nested below them are reached too.
void DetachControlTree(QObject* control) {
  if (!control) return;
  if (auto* f = AsElementFamily(control)) f->SetElement(nullptr);
  for (QObject* c : control->children()) DetachControlTree(c);
}

// Binds or unbinds a control, provided the given owner owns it. Unbinding a container clears its
// descendants as well, so that no nested control keeps pointing at an element; for other controls
// just the one link is cleared.
void SetElementControlNode(const QObject* owner, QObject* control, TBaseElement* element) {
  if (!owner || !control || !OwnsComponent(owner, control)) return;
  auto* f = AsElementFamily(control);
  if (!f) return;
  if (!element && qobject_cast<TECustomControl*>(control)) {
    DetachControlTree(control);
    return;
  }
  f->SetElement(element);
}

QRect GetElementRect(TBaseElement* element) {
  if (!element) return QRect(QPoint(-1, -1), QPoint(-1, -1));
  TElementRect r;
  element->GetRect(r);
  QRect out;
  out.setCoords(r.Left, r.Top, r.Left + r.Width, r.Top + r.Height);
  return out;
}

// --- design flags and permissions --------------------------------------------------------

std::uint8_t OptionsToDesignFlags(std::uint32_t rules) {
  std::uint8_t flags;
  if (rules & erAll) {
    flags = 0xC3;
  } else {
    flags = (rules & erReadOnly) ? 0x03 : 0x00;
    if (rules & erNoDelete) flags |= 0x80;
    if (rules & erNoSelect) flags |= 0x40;
    if (rules & erNoMove) flags |= 0x01;
    if (rules & erNoSize) flags |= 0x02;
  }
  if (rules & erLockLeft) flags |= 0x04;
  if (rules & erLockTop) flags |= 0x08;
  if (rules & erLockHeight) flags |= 0x20;
  if (rules & erLockWidth) flags |= 0x10;
  return flags;
}

void SetElementControlState(QObject* control, std::uint8_t flags) {
  if (auto* f = AsElementFamily(control)) f->SetDesignFlags(flags);
}

void SetProjectMembershipHook(TProjectMembershipHook hook) {
  g_membership = std::move(hook);
}

// Two parties can refuse: the control's design flag and, for elements in the project, the element
// itself. Outside a project the flag alone decides. A design holder has no flag, so its page is
// selectable unless the page refuses.
bool CanSelectElementControl(const QObject* control) {
  if (!control) return false;
  bool selectable;
  TBaseElement* element = nullptr;
  if (auto* f = AsElementFamily(control)) {
    selectable = !(f->DesignFlags() & dfNotSelectable);
    element = f->Element();
  } else if (auto* h = qobject_cast<const TCustomDesignHolder*>(control)) {
    selectable = true;
    element = h->Page();
  } else {
    return false;
  }
  if (selectable && InProject(element)) return element->AllowsSelect();
  return selectable;
}

// Follows the same two steps as selection, except that a design holder is not a family control and
// so can't be deleted.
bool CanDeleteElementControl(const QObject* control) {
  auto* f = AsElementFamily(control);
  if (!f) return false;
  const bool deletable = !(f->DesignFlags() & dfNotDeletable);
  if (deletable && InProject(f->Element())) return f->Element()->AllowsDelete();
  return deletable;
}

namespace {
// While a control loads, updates or is being destroyed its geometry is in flux, so moving,
// resizing and inserting are refused.
bool Busy(const TElementFamily* f) {
  return f->IsLoading() || f->IsUpdating() || f->IsDestroying();
}
}  // namespace

// A client-aligned control gets its place from its parent and can't be moved by hand. Locking one
// of left and top still leaves movement along the other axis, so the answer turns false when both
// are locked or the position lock is set.
bool CanMoveElementControl(const QObject* control) {
  auto* f = AsElementFamily(control);
  if (!f || Busy(f) || f->Align() == alClient) return false;
  const std::uint8_t df = f->DesignFlags();
  return !(df & dfPositionLocked) && !((df & dfLeftLocked) && (df & dfTopLocked));
}

// Mirrors the move check with the size flags: a width lock alone still allows a change of height.
bool CanResizeElementControl(const QObject* control) {
  auto* f = AsElementFamily(control);
  if (!f || Busy(f) || f->Align() == alClient) return false;
  const std::uint8_t df = f->DesignFlags();
  return !(df & dfSizeLocked) && !((df & dfWidthLocked) && (df & dfHeightLocked));
}

// Accepts a panel or a design holder that is not busy. Unlike the select and delete checks, this
// one fails when the element is outside the project, so without a membership hook nothing can be
// inserted.
bool CanInsertIntoContainer(const QObject* control, const std::string&) {
  if (!control) return false;
  TBaseElement* element = nullptr;
  if (auto* c = qobject_cast<const TECustomControl*>(control)) {
    if (Busy(c) || !qobject_cast<const TECustomPanel*>(control)) return false;
    element = c->Element();
  } else if (auto* h = qobject_cast<const TCustomDesignHolder*>(control)) {
    if (h->IsLoading() || h->IsUpdating() || h->IsDestroying()) return false;
    element = h->Page();
  } else {
    return false;
  }
  return InProject(element) && element->AllowsAddChild();
}

void ResetElementControl(QObject* control) {
  if (auto* f = AsElementFamily(control)) f->ResetControl();
}

// Takes the read-only state of an editor from the model property that holds its content,
// "xmlvalue" for rich text and "value" for the others. A missing property makes the editor
// read-only, since there is nothing to store the input in. With no element bound, the editor's
// state is left as it is.
void UpdateElementReadOnly(QObject* control) {
  auto* f = AsElementFamily(control);
  if (!f || !f->Element()) return;
  auto* richEdit = qobject_cast<TECustomRichViewEdit*>(control);
  const bool rich = richEdit != nullptr;
  TProperty* p = f->Element()->SubProperties().Find(rich ? "xmlvalue" : "value");
  // Being hidden locks a plain editor but not a rich one, which follows the read-only state of its
  // property alone.
  const bool ro = !p || p->IsReadOnly() || (!rich && p->IsHidden());
  if (auto* e = qobject_cast<QLineEdit*>(control))
    e->setReadOnly(ro);
  else if (auto* m = qobject_cast<QPlainTextEdit*>(control))
    m->setReadOnly(ro);
  else if (richEdit)
    richEdit->setReadOnly(ro);
}

// Overlap concerns siblings, so the check runs on the parent container, which also carries the
// alert. A holder whose parent is neither a container nor a holder checks itself.
void RelayoutParentElement(QWidget* control) {
  if (!control) return;
  QWidget* parent = control->parentWidget();
  // The short-circuit skips the overlap check when the container can't show an alert, and also
  // clears an alert left from before.
  if (auto* c = qobject_cast<TECustomControl*>(parent))
    c->SetAlert(c->GetCanAlert() && c->CheckOverlaps());
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(parent))
    h->CheckOverlaps();
  else if (auto* self = qobject_cast<TCustomDesignHolder*>(control))
    self->CheckOverlaps();
}

// Refreshes a control before its children, so that nested controls are handled after their
// container. Child widgets of other types are passed through, because element controls may lie
// below them.
void RelayoutElementTree(QWidget* control) {
  if (!control) return;
  if (auto* h = qobject_cast<TCustomDesignHolder*>(control))
    h->CheckOverlaps();
  else if (auto* c = qobject_cast<TECustomControl*>(control))
    c->SetAlert(c->GetCanAlert() && c->CheckOverlaps());
  else if (auto* i = qobject_cast<TECustomInput*>(control))
    i->RefreshLayout();
  else if (auto* m = qobject_cast<TECustomMultiInput*>(control)) {
    // Sends a resize event with the current size so that the control's resize handling runs
    // although its geometry has not changed.
    QResizeEvent ev(m->size(), QSize(0, 0));
    QCoreApplication::sendEvent(m, &ev);
    m->RefreshLayout();
  }
  for (QObject* o : control->children())
    if (o->isWidgetType()) RelayoutElementTree(static_cast<QWidget*>(o));
}

// --- published properties ----------------------------------------------------------------

bool HasPublishedProperty(const QObject* object, const std::string& name) {
  return FindProperty(object, name) >= 0;
}

// Gives null both for a missing property and for one that does not hold a QObject pointer, so a
// walk along a dotted path can stop at the first null.
QObject* GetClassPropertyObject(const QObject* object, const std::string& name) {
  const int i = FindProperty(object, name);
  if (i < 0) return nullptr;
  const QMetaProperty mp = object->metaObject()->property(i);
  if (!(mp.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
  return mp.read(object).value<QObject*>();
}

bool IsEnumProperty(const QObject* object, const std::string& name) {
  const int i = FindProperty(object, name);
  return i >= 0 && object->metaObject()->property(i).isEnumType();
}

bool IsClassProperty(const QObject* object, const std::string& name) {
  const int i = FindProperty(object, name);
  return i >= 0 && (object->metaObject()->property(i).metaType().flags() & QMetaType::PointerToQObject);
}

// Returns an empty string also when the current number has no key in the enumeration.
std::string GetEnumPropertyText(const QObject* object, const std::string& name) {
  const int i = FindProperty(object, name);
  if (i < 0) return std::string();
  const QMetaProperty mp = object->metaObject()->property(i);
  if (!mp.isEnumType()) return std::string();
  const char* key = mp.enumerator().valueToKey(mp.read(object).toInt());
  return key ? key : "";
}

// Blank text is taken as no value given and leaves the property alone.
void SetEnumPropertyText(QObject* object, const std::string& name, const std::string& text) {
  if (Trim(text).empty()) return;
  SetPropertyVariant(object, name, ToQString(text));
}

// Enumerations come back as key names instead of numbers, a form that SetPropertyVariant accepts
// again. An invalid QVariant means that there is no such property.
QVariant GetPropertyVariant(const QObject* object, const std::string& name) {
  const int i = FindProperty(object, name);
  if (i < 0) return QVariant();
  const QMetaProperty mp = object->metaObject()->property(i);
  if (mp.isEnumType()) return QString::fromLatin1(mp.enumerator().valueToKey(mp.read(object).toInt()));
  return mp.read(object);
}

// Writes a value by name and repaints the widget. Missing and read-only properties are ignored
// without a message, so callers that need to know must test first.
void SetPropertyVariant(QObject* object, const std::string& name, const QVariant& value) {
  const int i = FindProperty(object, name);
  if (i < 0) return;
  try {
    const QMetaProperty mp = object->metaObject()->property(i);
    if (!mp.isWritable()) return;
    const bool boolLike = mp.metaType().id() == QMetaType::Bool;
    if (mp.isEnumType() || boolLike) {
      const QString text = value.toString().trimmed();
      // -1 means that the value is not a true/false word. The texts "true", "1" and "-1" count as
      // true, "false" and "0" as false; a boolean property ignores other text.
      int asBool = -1;
      if (value.metaType().id() == QMetaType::Bool)
        asBool = value.toBool() ? 1 : 0;
      else if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
               text == QLatin1String("-1"))
        asBool = 1;
      else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        asBool = 0;
      if (boolLike) {
        if (asBool >= 0) mp.write(object, asBool == 1);
      } else if (asBool >= 0 && mp.enumerator().keyCount() == 2 && SameText(mp.enumerator().key(1), "True")) {
        mp.write(object, asBool);
      } else {
        bool isNumber = false;
        const int n = text.toInt(&isNumber);
        if (isNumber) {
          mp.write(object, n);
        } else {
          // Text that is neither a number nor a known key writes nothing.
          for (int k = 0; k < mp.enumerator().keyCount(); ++k)
            if (text.compare(QLatin1String(mp.enumerator().key(k)), Qt::CaseInsensitive) == 0) {
              mp.write(object, mp.enumerator().value(k));
              break;
            }
        }
      }
    } else {
      mp.write(object, value);
    }
  } catch (...) {
    // A setter that refuses the value leaves the control as it was.
  }
  if (object->isWidgetType()) static_cast<QWidget*>(object)->update();
}

// Booleans are classed with the enumerations, in line with DirectSet and SetPropertyVariant. The
// enumeration test comes first so that such properties are not sorted by their underlying type.
TPropertyTypeKind GetPropertyTypeKind(const QObject* object, const std::string& name) {
  const int index = FindProperty(object, name);
  if (index < 0) return TPropertyTypeKind::Unknown;
  const QMetaProperty mp = object->metaObject()->property(index);
  if (mp.isEnumType() || mp.metaType().id() == QMetaType::Bool) return TPropertyTypeKind::Enumeration;
  switch (mp.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return TPropertyTypeKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return TPropertyTypeKind::Float;
    case QMetaType::QString:
    case QMetaType::QByteArray: return TPropertyTypeKind::String;
    default: break;
  }
  if (mp.metaType().flags() & QMetaType::PointerToQObject) return TPropertyTypeKind::Class;
  return TPropertyTypeKind::Other;
}

// Colours are stored as plain integers, so the name has to tell them apart: "bgcolor" qualifies by
// its ending, "background" by its full name. The type test keeps a string property called
// "background" as text.
bool IsColorProperty(const QObject* object, const std::string& name) {
  const int i = FindProperty(object, name);
  if (i < 0) return false;
  const QMetaProperty mp = object->metaObject()->property(i);
  if (mp.metaType().id() != QMetaType::Int) return false;
  const std::string n = mp.name();
  const std::string lower = LowerCase(n);
  return EndsWithText(lower, "color") || lower == "background" || lower == "foreground";
}

void SetInvalidValueReporter(TInvalidValueReporter reporter) {
  g_reporter = std::move(reporter);
}

// Shows one model value on a control. A plain name published by the attribute object is set there
// directly. Otherwise the group is looked up, and a dotted path outside the groups is walked
// through nested objects: "a.b.c" goes from a to b and sets c. What remains NotSet goes to
// GroupSet if a group applies, and is dropped if not.
void SetElementPropertyText(QObject* control, const std::string& path, const std::string& value, bool showErrors) {
  if (!control) return;
  try {
    QObject* attrs = GetClassPropertyObject(control, "htmlattributes");
    std::string group;
    bool groupKnown = false;
    if (attrs) {
      SetResult r = SetResult::NotSet;
      if (path.find('.') == std::string::npos && HasPublishedProperty(attrs, path)) {
        r = DirectSet(control, attrs, path, value);
      } else {
        // The group is tested before the nested walk, so "font.size" is handled as a font setting
        // even if the attribute object had a nested "font" of its own.
        group = GroupOf(path, value);
        groupKnown = true;
        if (group.empty() && path.find('.') != std::string::npos) {
          std::vector<std::string> parts;
          for (const std::string& p : SplitAndTrim(path, '.'))
            if (!p.empty()) parts.push_back(p);
          QObject* obj = attrs;
          for (size_t i = 0; obj && i + 1 < parts.size(); ++i) obj = GetClassPropertyObject(obj, parts[i]);
          if (obj && !parts.empty() && HasPublishedProperty(obj, parts.back()))
            r = DirectSet(control, obj, parts.back(), value);
        }
      }
      if (r == SetResult::Set) return;
      if (r == SetResult::Invalid) {
        ReportInvalid(showErrors, value, path);
        return;
      }
    }
    // Reached with the group still unknown when there is no attribute object, or when a direct set
    // declined, as it does for the object-valued "options".
    if (!groupKnown) group = GroupOf(path, value);
    if (!group.empty()) GroupSet(control, attrs, group, path, value, showErrors);
  } catch (...) {
    // One value that cannot be shown does not stop the others.
  }
}

// Changes one side of the bounds from text. With bounds 10, 20, 100 x 30, "left" and "-5" moves
// the control to x = 0, while "width" and "-5" keeps the width of 100: negative positions are
// clamped, negative sizes are ignored. Text that is not a number and the value -1111 change
// nothing.
void SetControlBoundsText(QWidget* control, const std::string& boundsWord, const std::string& text) {
  if (!control) return;
  int n = 0;
  if (!ReadNumber(text, n) || n == -1111) return;
  QRect b = ControlBounds(control);
  int l = b.x(), t = b.y(), w = b.width(), h = b.height();
  if (SameText(boundsWord, "left"))
    l = n;
  else if (SameText(boundsWord, "top"))
    t = n;
  else if (SameText(boundsWord, "width"))
    w = n;
  else if (SameText(boundsWord, "height"))
    h = n;
  else
    return;
  if (l < 0) l = 0;
  if (t < 0) t = 0;
  if (w < 0) w = b.width();
  if (h < 0) h = b.height();
  const QRect nb(l, t, w, h);
  if (nb == b) return;
  // An image keeps its aspect ratio only when the user sizes it.
  auto* image = qobject_cast<TEImageSim*>(control);
  TImageHTMLAttributes* attrs = image ? image->HTMLAttributes() : nullptr;
  // The ratio setting is saved, switched off around the resize and put back; otherwise setting the
  // width would also alter the height that the model supplies separately.
  const bool keep = attrs && attrs->KeepRatio();
  if (attrs) attrs->SetKeepRatio(false);
  SetControlBounds(control, nb);
  if (attrs) attrs->SetKeepRatio(keep);
}

// Builds the dotted path from the property up through its owners, such as "font.size", the form
// that SetElementPropertyText takes. The element that owns the property is not part of the path,
// and passing an element itself gives an empty string.
std::string GetPropertyPath(const TProperty* property) {
  if (!property || AsElement(const_cast<TProperty*>(property))) return std::string();
  std::string path;
  for (const TOMNode* n = property; n; n = n->GetOwner()) {
    auto* p = dynamic_cast<const TProperty*>(n);
    if (!p || AsElement(const_cast<TProperty*>(p))) break;
    path = path.empty() ? p->GetName() : p->GetName() + "." + path;
  }
  return path;
}

// Pushes the element's properties onto the control, two levels deep. A property that has
// sub-properties passes on their values and not its own. Bad values stay silent, since this is a
// load and not user input.
void CopyModelPropertiesToSurface(QObject* control, TBaseElement* element) {
  if (!control || !element) return;
  // These three states are not shown on the design surface, where a control must stay visible and
  // usable. The full path is compared, so a sub-property such as "a.visible" is still copied.
  auto skip = [](const std::string& path) {
    return SameText(path, "readonly") || SameText(path, "visible") || SameText(path, "enabled");
  };
  TOMPropList& props = element->SubProperties();
  for (int i = 0; i < props.Count(); ++i) {
    TProperty* p = props.GetItem(i);
    if (!p) continue;
    if (p->HasSubProperties()) {
      TOMPropList& subs = p->SubProperties();
      for (int j = 0; j < subs.Count(); ++j) {
        TProperty* s = subs.GetItem(j);
        if (!s) continue;
        const std::string path = p->GetName() + "." + s->GetName();
        if (!skip(path)) SetElementPropertyText(control, path, s->GetValue(), false);
      }
    } else if (!skip(p->GetName())) {
      SetElementPropertyText(control, p->GetName(), p->GetValue(), false);
    }
  }
}

// Stores the control's bounds in the element and then reads them back, so that the control ends up
// showing what the element holds and not merely what was sent.
bool WriteControlBoundsToElement(QWidget* control) {
  TBaseElement* element = GetElementControlNode(control);
  if (!element) return false;
  const QRect b = ControlBounds(control);
  element->SetRect(b.x(), b.y(), b.width(), b.height());
  ApplyElementRectToControl(control);
  return true;
}

// A negative member of the element's rectangle counts as not set and keeps the control's current
// value: -1, 40, 200, -1 changes just top and width. The comparison at the end avoids a needless
// geometry change.
void ApplyElementRectToControl(QWidget* control) {
  TBaseElement* element = GetElementControlNode(control);
  if (!element) return;
  TElementRect r;
  element->GetRect(r);
  QRect b = ControlBounds(control);
  if (r.Left >= 0) b.moveLeft(r.Left);
  if (r.Top >= 0) b.moveTop(r.Top);
  if (r.Width >= 0) b.setWidth(r.Width);
  if (r.Height >= 0) b.setHeight(r.Height);
  if (b != ControlBounds(control)) SetControlBounds(control, b);
}

}  // namespace qx

namespace qx {

// Visits the descendants of a control, parents first; the starting control itself is not passed to
// visit. A multi-line input is visited but its inner widgets are not. The callback must not delete
// the widget it receives, because the walk goes on into it afterwards.
void VisitNonMultiInputTree(QWidget* control, const std::function<void(QWidget*)>& visit) {
  if (!control || qobject_cast<const TECustomMultiInput*>(control)) return;
  for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (visit) visit(child);
    VisitNonMultiInputTree(child, visit);
  }
}

// Gives the children in reading order, by y and then x: positions (50,10), (5,20), (5,10) come out
// as (5,10), (50,10), (5,20). Separate windows are left out, and the stable sort keeps the child
// order for equal positions.
std::vector<QWidget*> GetSortedChildWinControls(const QWidget* parent) {
  std::vector<QWidget*> children;
  if (!parent) return children;
  for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) children.push_back(child);
  std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  return children;
}

namespace {

// Searches in reading order. With fromStart it looks among the children of control; without it,
// among the siblings that follow. With descend it enters containers on the way and, once the
// siblings run out, climbs to continue after the parent. From edit 2, last in panel A, it climbs
// to A and finds edit 3 behind it. The search does not wrap round.
QWidget* findEditable(QWidget* control, bool editOnly, bool fromStart, bool descend, bool forward) {
  if (!control) return nullptr;
  QWidget* base = fromStart ? control : control->parentWidget();
  // The design holder is the upper limit of the climb, which keeps the search inside one page.
  if (!fromStart && qobject_cast<const TCustomDesignHolder*>(control)) base = nullptr;
  if (!base) return nullptr;
  std::vector<QWidget*> list = GetSortedChildWinControls(base);
  if (!forward) std::reverse(list.begin(), list.end());
  auto it = list.begin();
  if (!fromStart) {
    it = std::find(list.begin(), list.end(), control);
    if (it != list.end()) ++it;
  }
  for (; it != list.end(); ++it) {
    if (!editOnly || IsTextEditControl(*it)) return *it;
    // The downward call uses fromStart, and such a call does not climb. This keeps the search from
    // returning to siblings that it has already passed.
    if (descend)
      if (QWidget* below = findEditable(*it, editOnly, true, descend, forward)) return below;
  }
  if (!fromStart && descend) return findEditable(base, editOnly, false, true, forward);
  return nullptr;
}

}  // namespace

QWidget* FindNextEditableControl(QWidget* control, bool editOnly, bool fromStart, bool descend) {
  return findEditable(control, editOnly, fromStart, descend, true);
}

QWidget* FindPrevEditableControl(QWidget* control, bool editOnly, bool fromStart, bool descend) {
  return findEditable(control, editOnly, fromStart, descend, false);
}

// Scrolls by the smallest amount that brings the control inside the viewport less the margin. With
// a viewport 200 high and margin 4 the area runs from 5 to 194; a control at top 250, 30 high, is
// shifted to top 165, so the bar advances by 85.
void ScrollElementIntoView(QScrollArea* scrollBox, QWidget* control, int margin) {
  if (!scrollBox || !control || !scrollBox->isAncestorOf(control)) return;
  if (const TElementFamily* f = AsElementFamily(control); f && f->IsLoading()) return;
  QWidget* client = scrollBox->viewport();
  QRect r = client->rect();
  if (r.isEmpty()) return;
  const int m = std::max(margin, 0) + 1;
  const QRect inner = r.adjusted(m, m, -m, -m);
  // If the margin would use up the whole viewport, it is dropped and the full area is used.
  if (!inner.isEmpty()) r = inner;
  QRect c(control->mapTo(client, QPoint(0, 0)), control->size());
  // For rich text the caret line matters more than the top of the control, so the target area
  // starts at the caret. A caret below the editor's own viewport is first scrolled into it.
  if (auto* rich = qobject_cast<TECustomRichViewEdit*>(control)) {
    QRect caret = rich->cursorRect();
    if (caret.top() > rich->viewport()->height()) {
      rich->ensureCursorVisible();
      caret = rich->cursorRect();
    }
    if (rich->viewport()->rect().contains(caret.topLeft()))
      c.setTop(rich->viewport()->mapTo(client, caret.topLeft()).y());
  }
  if (r.contains(c)) return;
  const QRect before = c;
  // Right comes before left and bottom before top on purpose: when the control is larger than the
  // area, the later step wins and its top left corner is what shows.
  if (c.right() > r.right()) c.moveRight(r.right());
  if (c.left() < r.left()) c.moveLeft(r.left());
  if (c.bottom() > r.bottom()) c.moveBottom(r.bottom());
  if (c.top() < r.top()) c.moveTop(r.top());
  QScrollBar* h = scrollBox->horizontalScrollBar();
  QScrollBar* v = scrollBox->verticalScrollBar();
  h->setValue(h->value() + before.left() - c.left());
  v->setValue(v->value() + before.top() - c.top());
}

void SetPageWindowLockHook(TPageWindowLockHook hook) {
  g_pageLock = std::move(hook);
}

// Answers with true when in doubt: a null element or a standard exception counts as locked. A
// multiple selection is locked as soon as one member is, and an empty one is not. For a single
// element the owners are walked up to the page, whose lock state comes from the hook; a page that
// is not loaded, or a hook without an answer, counts as unlocked.
bool IsElementInLockedPage(TBaseElement* element) {
  if (!element) return true;
  try {
    if (auto* selection = dynamic_cast<TMultiElement*>(element)) {
      for (int i = 0; i < selection->GetElementCount(); ++i)
        if (IsElementInLockedPage(selection->GetElement(i))) return true;
      return false;
    }
    for (TOMNode* node = element; node; node = node->GetOwner()) {
      auto* owner = dynamic_cast<TBaseElement*>(node);
      if (!owner) return false;
      if (owner->IsPage()) {
        const auto* page = dynamic_cast<const TEPage*>(owner);
        if (!page || !page->IsLoaded() || !g_pageLock) return false;
        return g_pageLock(owner).value_or(false);
      }
      // An element kept in a file of its own is not part of the page's lock.
      if (owner != element && !owner->GetFileName().empty()) return false;
    }
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

std::uint16_t ParseRuleFlags(const std::string& text) {
  return ParsePropertyFlags(text);
}

// Looks for the entry "a" in the comma-separated "hin" attribute, so "b, a" matches. A null
// definition counts as not hidden, which lets callers pass a property's definition unchecked.
bool IsHiddenEverywhere(const TOMDef* definition) {
  if (!definition) return false;
  for (const std::string& item : SplitAndTrim(definition->GetAttribute("hin"), ','))
    if (SameText(item, "a")) return true;
  return false;
}

namespace {

bool HiddenOrReadOnly(const std::string& rules) {
  // The pf constants are bit positions and not masks, hence the shifts.
  const std::uint16_t flags = ParseRuleFlags(rules);
  return (flags & (1u << pfHidden)) || (flags & (1u << pfReadOnly));
}

}  // namespace

// Appends menu entries for the sub-properties, parents before their own children. The items hold
// plain pointers to the properties, so the list must not be used after the model changes. It
// appends without clearing, which the recursion depends on.
void CollectContextMenuItems(TProperty* property, std::vector<TContextMenuItem>& items) {
  if (!property || !property->HasSubProperties()) return;
  TOMPropList& subs = property->SubProperties();
  for (int i = 0; i < subs.Count(); ++i) {
    TProperty* p = subs.GetItem(i);
    if (!p) continue;
    // A clipboard property gets its entry without needing a "ctxmenu" attribute, and its
    // sub-properties are not searched.
    if (p->GetValueType() == kClipboardPropertyType) {
      items.push_back({"Copy \"" + p->GetCaption() + "\" to Clipboard", p});
      continue;
    }
    const TOMDef* definition = p->GetDefinition();
    const bool own = p->Attributes().Find("ctxmenu") != nullptr;
    const bool defined = definition && definition->IndexOfAttribute("ctxmenu") >= 0;
    if (own || defined) {
      // Skipping here also leaves out the sub-properties, because the recursive call stands at the
      // end of the loop. A property without "ctxmenu" does not reach this test, and its
      // sub-properties are still searched.
      if (IsHiddenEverywhere(definition)) continue;
      // The property's own attribute takes precedence over the one in its definition, even when it
      // is blank; the caption then supplies the text.
      std::string text = Trim(own ? p->GetAttr("ctxmenu") : definition->GetAttribute("ctxmenu"));
      if (text.empty()) text = p->GetCaption();
      if (HiddenOrReadOnly(p->GetAttr("rules")) || (definition && HiddenOrReadOnly(definition->GetAttribute("rules"))))
        continue;
      items.push_back({text, p});
    }
    CollectContextMenuItems(p, items);
  }
}

void SetDesignSelectionHook(TDesignSelectionHook hook) {
  g_selection = std::move(hook);
}

// Finds what the context menu is about and fills its entries. No selection means the page, one
// selected control means its element, and several leave property null, so the list stays empty.
// Both outputs are reset first, so a missing or failing hook leaves no old entries behind.
void GetContextMenuItems(TProperty*& property, std::vector<TContextMenuItem>& items) {
  property = nullptr;
  items.clear();
  QObject* window = nullptr;
  TBaseElement* page = nullptr;
  std::vector<QObject*> selected;
  if (!g_selection || !g_selection(window, page, selected)) return;
  if (selected.empty())
    property = page;
  else if (selected.size() == 1)
    property = GetOwnedElementNode(window, selected.front());
  CollectContextMenuItems(property, items);
}

}  // namespace qx
