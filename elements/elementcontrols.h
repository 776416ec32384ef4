#pragma once
// Services on element controls of any family: the element link, the design
// flags from the element's rules, what the form designer may do with a
// control, the relayout helpers, and the one road by which property values
// of the model reach a control: SetElementPropertyText, which finds the
// published (Q_PROPERTY) property named by a dotted path in the control's
// HTMLAttributes object and converts the text by the property's type. Colour
// properties are the int properties whose name ends in "Color" or is
// "Background" or "Foreground".

#include <QObject>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QScrollArea;

namespace qx {

class TBaseElement;
class TOMDef;
class TProperty;

// --- families and links ---------------------------------------------------------------

// One of the element families (TElementFamily).
bool IsPageElementControl(const QObject* control);
// A single-line input, a multi-line input or a rich-text edit.
bool IsTextInputElementControl(const QObject* control);
inline bool IsEditableElementControl(const QObject* control) {
  return IsTextInputElementControl(control);
}
TBaseElement* GetElementControlNode(const QObject* control);
// GetElementControlNode when Owner owns the control (at any depth).
TBaseElement* GetOwnedElementNode(const QObject* owner, const QObject* control);
// Binds when Owner owns the control; nil on a container clears the whole subtree.
void SetElementControlNode(const QObject* owner, QObject* control, TBaseElement* element);
// Clears the element links of the control and of every control below it.
void DetachControlTree(QObject* control);

// The element's rect as (left, top, left + width, top + height); -1s for nil.
QRect GetElementRect(TBaseElement* element);

// --- design flags and permissions -------------------------------------------------------

// Element rules (erNoDelete ... erAll of descriptors.h) as the design-flag byte.
std::uint8_t OptionsToDesignFlags(std::uint32_t rules);
void SetElementControlState(QObject* control, std::uint8_t flags);
// Whether the element (a page for a surface) lies in the open project; the
// controller installs it. Without one nothing is in a project and the design
// flags alone answer.
using TProjectMembershipHook = std::function<bool(const TBaseElement* element)>;
void SetProjectMembershipHook(TProjectMembershipHook hook);
bool CanSelectElementControl(const QObject* control);
bool CanDeleteElementControl(const QObject* control);
bool CanMoveElementControl(const QObject* control);
bool CanResizeElementControl(const QObject* control);
bool CanInsertIntoContainer(const QObject* control, const std::string& className);
void ResetElementControl(QObject* control);
// Inputs become read-only when their element has no "value" or it is read-only or hidden.
void UpdateElementReadOnly(QObject* control);
void RelayoutParentElement(QWidget* control);
void RelayoutElementTree(QWidget* control);
// Walks the controls below Control (Visit, when given, sees each), unless
// Control is a multi-line input; changes nothing itself.
void VisitNonMultiInputTree(QWidget* control, const std::function<void(QWidget*)>& visit = {});

// The parent's child controls (not windows of their own) sorted by top, then left.
std::vector<QWidget*> GetSortedChildWinControls(const QWidget* parent);
// The control after Control in that order: from the first child of Control when FromStart, else
// behind Control among its siblings. With EditOnly the first edit-type control (single-line,
// multi-line or rich-text input), descending into the other children when Descend is set, and
// with Descend and not FromStart going on behind the parent when the siblings hold none. A design
// holder has no siblings. FindPrevEditableControl walks the same way backwards.
QWidget* FindNextEditableControl(QWidget* control, bool editOnly, bool fromStart, bool descend);
QWidget* FindPrevEditableControl(QWidget* control, bool editOnly, bool fromStart, bool descend);
// Scrolls the scroll box so that the control (for a rich-text edit: from its caret down) lies
// inside the client area less Margin + 1 on every side; nothing when it does already, or when
// the control is not inside the scroll box or is being loaded.
void ScrollElementIntoView(QScrollArea* scrollBox, QWidget* control, int margin);
// The first edit-type control below Control in tab order (top, then left), at any depth.
inline QWidget* FindFirstEditableControl(QWidget* control) {
  return FindNextEditableControl(control, true, true, true);
}

// --- the element model -----------------------------------------------------------------------

// The live page window of a loaded page: whether it is locked; none when the
// page has no live window. The designer installs it.
using TPageWindowLockHook = std::function<std::optional<bool>(const TBaseElement* page)>;
void SetPageWindowLockHook(TPageWindowLockHook hook);
// True for no element, for a selection holding one, and for an element whose
// page shows in a locked window; errors count as locked.
bool IsElementInLockedPage(TBaseElement* element);
// The rule words of a text.
std::uint16_t ParseRuleFlags(const std::string& text);
// The definition's "hin" holds the item "a".
bool IsHiddenEverywhere(const TOMDef* definition);

// The value type of a clipboard property: its entry copies the expanded value.
inline constexpr int kClipboardPropertyType = 64;

// A context-menu item and the property it stands for.
struct TContextMenuItem {
  std::string Text;
  TProperty* Property = nullptr;
};
void CollectContextMenuItems(TProperty* property, std::vector<TContextMenuItem>& items);
// The active page window in design mode, its page and its selected controls;
// false when there is none. The designer installs it.
using TDesignSelectionHook =
    std::function<bool(QObject*& window, TBaseElement*& page, std::vector<QObject*>& selected)>;
void SetDesignSelectionHook(TDesignSelectionHook hook);
// The page (nothing selected) or the one selected element, and its items.
void GetContextMenuItems(TProperty*& property, std::vector<TContextMenuItem>& items);

// --- published properties ------------------------------------------------------------------

// Case-insensitive lookups of Q_PROPERTY properties; errors give false or none.
bool HasPublishedProperty(const QObject* object, const std::string& name);
QObject* GetClassPropertyObject(const QObject* object, const std::string& name);
bool IsEnumProperty(const QObject* object, const std::string& name);
bool IsClassProperty(const QObject* object, const std::string& name);
std::string GetEnumPropertyText(const QObject* object, const std::string& name);
void SetEnumPropertyText(QObject* object, const std::string& name, const std::string& text);
// An enumeration as its value name, any other property as its value.
QVariant GetPropertyVariant(const QObject* object, const std::string& name);
void SetPropertyVariant(QObject* object, const std::string& name, const QVariant& value);
bool IsColorProperty(const QObject* object, const std::string& name);

// The kind of a published property's type, as SetElementPropertyText sorts them.
enum class TPropertyTypeKind { Unknown, Integer, Enumeration, Float, String, Class, Other };
TPropertyTypeKind GetPropertyTypeKind(const QObject* object, const std::string& name);

// The message of an invalid value shown with ShowErrors: by default a warning
// under the studio's caption; tests replace it.
using TInvalidValueReporter = std::function<void(const std::string& value, const std::string& path)>;
void SetInvalidValueReporter(TInvalidValueReporter reporter);

// Passes one property value of an element to its control (see the header comment).
void SetElementPropertyText(QObject* control, const std::string& path, const std::string& value,
                            bool showErrors = false);
// For a left, top, width or height word: the number applied as that bound.
void SetControlBoundsText(QWidget* control, const std::string& boundsWord, const std::string& text);
// Every property of the element and every sub-property of a compound one,
// except "readonly", "visible" and "enabled", by its path.
void CopyModelPropertiesToSurface(QObject* control, TBaseElement* element);
inline void ApplyPagePropertiesToControl(QObject* control, TBaseElement* page) {
  CopyModelPropertiesToSurface(control, page);
}
// The dotted path of a plain property below its element; empty for elements.
std::string GetPropertyPath(const TProperty* property);

// The control's bounds written into its element's "rect", then the rect read
// back onto the control (the model may correct it). False without element.
bool WriteControlBoundsToElement(QWidget* control);
// The element's rect applied to its control (parts not stored keep the control's).
void ApplyElementRectToControl(QWidget* control);

}  // namespace qx
