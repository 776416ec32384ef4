/*
 * Implements the shared GUI helpers: colour conversion, window and focus queries, caption and
 * geometry changes, tree cell painting and text search. Colours travel between TColor and QColor,
 * with system colours looked up in the application palette. The caption colours depend on a stored
 * gradient flag, so ReadGradientCaptionsSetting has to run before UpdateCaptionColors for its
 * result to count. HideCaption and ShowCaption are a pair that communicates through a property
 * kept on the form. The control containment and focus queries share one walk up the parent chain.
 */
#include "foundation/gui/winutils.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <cctype>

namespace qx {

namespace {

// Program-wide colours; GUI thread only.
TColor g_hoverColor = clBtnFace;
// The two caption colours start as UpdateCaptionColors would set them without gradients, so they
// can be read before its first call.
TColor g_activeCaption = clActiveCaption;
TColor g_inactiveCaption = clInactiveCaption;
bool g_gradientCaptions = false;
int g_postedShortCuts = 0;  // uses of the posted path of SendShortCutToFocus

// Packs the channels with red in the low byte and drops alpha: red 0x2f, green 0x5f, blue 0x9a
// gives 0x9a5f2f.
TColor fromQColor(const QColor& c) {
  return (c.blue() << 16) | (c.green() << 8) | c.red();
}

// The index is the low byte of a system TColor. The palette is fetched anew on each call, so a
// changed palette takes effect without any refresh here.
QColor paletteColor(int index) {
  const QPalette pal = QGuiApplication::palette();
  using P = QPalette;
  switch (index) {
    case COLOR_SCROLLBAR: return pal.color(P::Button);
    case COLOR_BACKGROUND: return pal.color(P::Dark);
    case COLOR_ACTIVECAPTION: return pal.color(P::Active, P::Highlight);
    case COLOR_INACTIVECAPTION: return pal.color(P::Inactive, P::Highlight);
    case COLOR_MENU: return pal.color(P::Window);
    case COLOR_WINDOW: return pal.color(P::Base);
    case COLOR_WINDOWFRAME: return pal.color(P::Shadow);
    case COLOR_MENUTEXT: return pal.color(P::WindowText);
    case COLOR_WINDOWTEXT: return pal.color(P::Text);
    case COLOR_CAPTIONTEXT: return pal.color(P::Active, P::HighlightedText);
    case COLOR_ACTIVEBORDER: return pal.color(P::Window);
    case COLOR_INACTIVEBORDER: return pal.color(P::Window);
    case COLOR_APPWORKSPACE: return pal.color(P::Dark);
    case COLOR_HIGHLIGHT: return pal.color(P::Highlight);
    case COLOR_HIGHLIGHTTEXT: return pal.color(P::HighlightedText);
    case COLOR_BTNFACE: return pal.color(P::Button);
    case COLOR_BTNSHADOW: return pal.color(P::Dark);
    case COLOR_GRAYTEXT: return pal.color(P::Disabled, P::Text);
    case COLOR_BTNTEXT: return pal.color(P::ButtonText);
    case COLOR_INACTIVECAPTIONTEXT: return pal.color(P::Inactive, P::HighlightedText);
    case COLOR_BTNHIGHLIGHT: return pal.color(P::Light);
    case COLOR_3DDKSHADOW: return pal.color(P::Shadow);
    case COLOR_3DLIGHT: return pal.color(P::Midlight);
    case COLOR_INFOTEXT: return pal.color(P::ToolTipText);
    case COLOR_INFOBK: return pal.color(P::ToolTipBase);
    case COLOR_HOTLIGHT: return pal.color(P::Link);
    // The palette has no role for the gradient's second colour, so the highlight is made 50
    // percent brighter.
    case COLOR_GRADIENTACTIVECAPTION: return pal.color(P::Active, P::Highlight).lighter(150);
    case COLOR_GRADIENTINACTIVECAPTION: return pal.color(P::Inactive, P::Highlight).lighter(150);
    case COLOR_MENUHILIGHT: return pal.color(P::Highlight);
    case COLOR_MENUBAR: return pal.color(P::Window);
    default: return QColor(0, 0, 0);
  }
}

// The start widget itself counts as a match, and a null start gives false. parentWidget() also
// leads from a dialog to the widget that owns it, so a child dialog counts as lying inside its
// parent form.
bool parentChainHas(const QWidget* start, const QWidget* target) {
  for (const QWidget* w = start; w; w = w->parentWidget())
    if (w == target) return true;
  return false;
}

// The centre decides which screen a rectangle on two screens belongs to. A centre off every screen
// falls back to the primary one, which can still be null, so callers check.
QScreen* screenOf(const QRect& r) {
  QScreen* s = QGuiApplication::screenAt(r.center());
  return s ? s : QGuiApplication::primaryScreen();
}

bool isSpaceChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Works byte by byte and keeps the length, so positions found in the lowered text also hold in the
// original. The cast to unsigned char is needed because tolower is undefined for negative values.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Only the sent path can tell whether the key was taken; the posted path reports true regardless.
// Both run the event loop once, so other pending events may be handled before this returns.
bool sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, bool posted) {
  if (posted) {
    // Posted events must come from the heap, as the queue takes ownership and deletes them. The
    // sent events below can live on the stack because sendEvent returns after delivery.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, mods));
    QCoreApplication::processEvents();
    return true;
  }
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QCoreApplication::sendEvent(target, &press);
  const bool handled = press.isAccepted();
  // A refused press gets no release, which leaves the caller free to post a complete press and
  // release pair instead.
  if (handled) {
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(target, &release);
  }
  QCoreApplication::processEvents();
  return handled;
}

}  // namespace

TColor GetButtonHoverColor(TColor, TColor, TColor, TColor) {
  return g_hoverColor;
}
void SetButtonHoverColor(TColor color) {
  g_hoverColor = color;
}
void EmptyThemeHook() {}

TColor ActiveCaptionColor() {
  return g_activeCaption;
}
TColor InactiveCaptionColor() {
  return g_inactiveCaption;
}

bool ReadGradientCaptionsSetting() {
  g_gradientCaptions = false;
  return g_gradientCaptions;
}

void UpdateCaptionColors() {
  g_activeCaption = g_gradientCaptions ? clGradientActiveCaption : clActiveCaption;
  g_inactiveCaption = g_gradientCaptions ? clGradientInactiveCaption : clInactiveCaption;
}

QColor ColorToQColor(TColor color) {
  // These two must be tested first: they become an invalid QColor, which DrawTreeNodeText takes as
  // "use the palette".
  if (color == clNone || color == clDefault) return QColor();
  // Without an application object there is no palette to ask, so a system colour then goes through
  // ColorToRGB like any other value.
  if (IsSystemColor(color) && qGuiApp) return paletteColor(color & 0xFF);
  const TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A system colour that went through ColorToQColor comes back as a fixed RGB value and no longer
// follows the palette.
TColor QColorToColor(const QColor& color) {
  return color.isValid() ? fromQColor(color) : clNone;
}

// The lambda captures nothing and asks the palette each time it is called, so it holds no pointer
// that could go stale.
void InstallPaletteSystemColors() {
  SetSystemColorResolver([](int index) { return fromQColor(paletteColor(index)); });
}

QString ShowSingleAmpersand(const QString& caption) {
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // The first "&" alone decides: "Save & Exit" becomes "Save && Exit", while "A && B" is taken
    // as already escaped and returned as it is.
    if (i + 1 < caption.size() && caption[i + 1] == '&') return caption;
    QString shown = caption;
    shown.insert(i, '&');
    return shown;
  }
  return caption;
}

// Unlike ShowSingleAmpersand this doubles each "&" without looking at its neighbours, so "R&D"
// gives "R&&D" and "a&&b" gives "a&&&&b". Pass raw text, not text that is already escaped.
QString LiteralMenuText(const QString& text) {
  return QString(text).replace('&', QStringLiteral("&&"));
}

bool IsLiveForm(const QWidget* control) {
  if (!control || !qApp) return false;
  const QWidgetList tops = QApplication::topLevelWidgets();
  return std::find(tops.begin(), tops.end(), control) != tops.end();
}

// The order matters: isVisible() reads the object, so it may run only after IsLiveForm has found
// the address among the live windows.
bool IsFormShowing(const QWidget* form) {
  return IsLiveForm(form) && form->isVisible();
}

// With no focused widget in the application, ContainsControl receives null and the answer is
// false.
bool FormHasFocus(const QWidget* form) {
  return form && ContainsControl(form, QApplication::focusWidget());
}

bool HasFocusWithin(const QWidget* control) {
  return control && ContainsControl(control, QApplication::focusWidget());
}

#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
bool IsWidgetObject(const QObject* object) {
  return object && object->isWidgetType();
}

// The walk starts at the component's parent, so an object does not own itself.
bool OwnsComponent(const QObject* owner, const QObject* component) {
  if (!owner || !component) return false;
  for (const QObject* o = component->parent(); o; o = o->parent())
    if (o == owner) return true;
  return false;
}

bool ContainsControl(const QWidget* parent, const QWidget* control) {
  return parent && control && parentChainHas(control, parent);
}

// Starting one level up leaves out the control itself, which gives the same answers as
// ContainsControlDeep.
bool IsChildOf(const QWidget* parent, const QWidget* control) {
  return parent && control && parentChainHas(control->parentWidget(), parent);
}

bool ContainsControlDeep(const QWidget* parent, const QWidget* control) {
  return parent && control && control != parent && parentChainHas(control, parent);
}

// repaint() paints at once instead of queueing, parent before children. Only direct children are
// fetched because the recursion reaches the deeper ones; a full search here would repaint them
// repeatedly.
void RefreshControlTree(QWidget* control) {
  if (!control) return;
  control->repaint();
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) RefreshControlTree(child);
}

bool OwnUpdatesEnabled(const QWidget* control) {
  // Qt sets this attribute only on the widget whose own updates were switched off, whereas the
  // plain disabled state is passed down to children.
  return control && !control->testAttribute(Qt::WA_ForceUpdatesDisabled);
}

// The control's own font is left alone; only those below it change. Each call multiplies the
// current sizes again, so a tree must not be passed twice for the same scaling.
void ScaleChildFonts(QWidget* control) {
  if (!control) return;
  const int dpi = control->logicalDpiY();
  control->setUpdatesEnabled(false);
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // pixelSize() is -1 for fonts given in points, which the second test filters out. The first
    // skips inherited fonts, which follow the parent's already scaled one.
    if (child->testAttribute(Qt::WA_SetFont) && child->font().pixelSize() > 0) {
      QFont f = child->font();
      // At 144 dpi a 12 pixel font becomes 12 * 144 / 96 = 18. The division rounds down, and the
      // lower bound of 1 is there because Qt rejects a pixel size of 0.
      f.setPixelSize(std::max(1, f.pixelSize() * dpi / 96));
      child->setFont(f);
    }
    ScaleChildFonts(child);
  }
  control->setUpdatesEnabled(true);
}

// With a work area spanning 0 to 1919, a rectangle at left 1800 and 300 wide has its right edge at
// 2099; it moves to right 1919, left 1620. Without any screen the rectangle serves as its own work
// area and stays put.
void KeepRectOnScreen(QRect& rect, QRect& workArea) {
  QScreen* screen = screenOf(rect);
  workArea = screen ? screen->availableGeometry() : rect;
  if (rect.left() < workArea.left()) rect.moveLeft(workArea.left());
  if (rect.right() > workArea.right()) rect.moveRight(workArea.right());
  if (rect.top() < workArea.top()) rect.moveTop(workArea.top());
  if (rect.bottom() > workArea.bottom()) rect.moveBottom(workArea.bottom());
}

// Compares the full screen with its available part, so a panel that reserves no room is not
// noticed. With panels on several edges the first match wins: top, then left, then right. The
// bottom needs no test, as it shares the result 0 with "none".
int GetTaskbarEdge() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  const QRect all = screen->geometry();
  const QRect avail = screen->availableGeometry();
  if (avail.top() > all.top()) return 3;
  if (avail.left() > all.left()) return 1;
  if (avail.right() < all.right()) return 2;
  return 0;
}

bool SetTaskbarBehind(bool) {
  return false;
}

namespace {
// Every hint that puts something on the title bar; Qt adds the title back
// while any of them is set.
constexpr Qt::WindowFlags kCaptionHints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
// Dynamic property that holds the removed hints as an int, so each form remembers its own set.
const char* const kHiddenHints = "qxHiddenCaptionHints";

// setWindowFlags hides a visible window, so visibility has to be read before it and restored
// after. A form that was hidden stays hidden.
void setFlagsKeepingVisibility(QWidget* form, Qt::WindowFlags flags) {
  const bool visible = form->isVisible();
  form->setWindowFlags(flags);
  if (visible) form->show();
  form->update();
}
}  // namespace

void HideCaption(QWidget* form) {
  if (!form || !form->isWindow()) return;
  const Qt::WindowFlags f = form->windowFlags();
  // A second call stops here because the title hint is already gone; otherwise it would overwrite
  // the saved hints with an empty set.
  if ((f & Qt::FramelessWindowHint) || !(f & Qt::WindowTitleHint)) return;
  form->setProperty(kHiddenHints, int(f & kCaptionHints));
  setFlagsKeepingVisibility(form, (f | Qt::CustomizeWindowHint) & ~kCaptionHints);
}

void ShowCaption(QWidget* form) {
  if (!form || !form->isWindow()) return;
  const Qt::WindowFlags f = form->windowFlags();
  if ((f & Qt::FramelessWindowHint) || (f & Qt::WindowTitleHint)) return;
  const QVariant hidden = form->property(kHiddenHints);
  // The default set serves a form whose title was not removed by HideCaption and which therefore
  // has nothing saved.
  const Qt::WindowFlags hints =
      hidden.isValid() ? Qt::WindowFlags(hidden.toInt())
                       : Qt::WindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFlagsKeepingVisibility(form, f | hints | Qt::WindowTitleHint);
}

// The normal geometry is the one a maximized or minimized window returns to. Where Qt has none to
// give, the current geometry is used.
QRect GetNormalBounds(const QWidget* form) {
  if (!form) return QRect();
  const QRect r = form->normalGeometry();
  return r.isValid() ? r : form->geometry();
}

void SetWindowTopMost(QWidget* window, bool onTop) {
  if (!window) return;
  // Changing the flag can recreate the native window and hides it, so the geometry is saved first
  // and put back before showing. The window ends up visible even if it was hidden before.
  const QRect geometry = window->geometry();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  window->setGeometry(geometry);
  window->show();
  window->raise();
}

void SetClientEdge(QWidget* window, bool on) {
  // The cast gives null both for a null window and for a widget that is not a QFrame, so one test
  // covers both.
  auto* frame = qobject_cast<QFrame*>(window);
  if (!frame) return;
  const int wanted = on ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame;
  if (frame->frameStyle() == wanted) return;
  frame->setFrameStyle(wanted);
  frame->update();
}

bool IsActionEnabledAndVisible(const QAction* action) {
  return action && action->isEnabled() && action->isVisible();
}

void SendShortCutToFocus(const QKeySequence& shortCut) {
  if (shortCut.isEmpty() || !QApplication::activeWindow()) return;
  QWidget* target = QApplication::focusWidget();
  if (!target || !target->isEnabled() || !target->isVisible()) return;
  // Only the first chord is sent: for "Ctrl+K, Ctrl+C" the target receives Ctrl+K.
  const QKeyCombination combo = shortCut[0];
  const int key = combo.key();
  const Qt::KeyboardModifiers mods = combo.keyboardModifiers();
  if (sendKey(target, key, mods, false)) return;
  // Not handled when sent: post it once more, giving up silently after 20 uses.
  if (++g_postedShortCuts > 20) {
    // The first 20 unhandled keys are posted, the 21st is dropped and resets the count, and the
    // 22nd is posted again. Keys handled on sending do not change the count.
    g_postedShortCuts = 0;
    return;
  }
  sendKey(target, key, mods, true);
}

// A node is not under itself, since the walk starts at its parent. Index equality includes the
// column, and models by convention return parents in column 0, so pass the parent's column 0
// index.
bool IsTreeNodeUnder(const QModelIndex& parent, const QModelIndex& node) {
  if (!node.isValid()) return false;
  if (!parent.isValid()) return true;
  if (parent.model() != node.model()) return false;
  for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
    if (p == parent) return true;
  return false;
}

bool IsTreeListNode(const QTreeView* tree, const QModelIndex& node) {
  // For a tree that shows a proxy model, an index of the source model is not accepted.
  return tree && node.isValid() && node.model() == tree->model();
}

bool IsLiveTreeNode(const QPersistentModelIndex& node) {
  // Qt invalidates a persistent index when its row is removed from the model, which makes this
  // test enough.
  return node.isValid();
}

void DrawTreeNodeText(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                      const QColor& cellColor, const QColor& textColor) {
  const QWidget* tree = option.widget;
  const QPalette& pal = option.palette;
  painter->save();
  // The whole cell is cleared first, because the caption box can be narrower than the cell and
  // would leave old pixels beside it.
  painter->fillRect(option.rect, pal.color(QPalette::Base));
  const bool selected = option.state & QStyle::State_Selected;
  // Asks the tree rather than the item state, which marks only the current item, so that all
  // selected rows share the active or inactive colours.
  const bool focused = tree ? tree->hasFocus() : (option.state & QStyle::State_HasFocus);
  QColor fill = cellColor.isValid() ? cellColor : pal.color(QPalette::Base);
  QColor pen = textColor.isValid() ? textColor : pal.color(QPalette::Text);
  // Selection colours replace the given cell and text colours.
  if (selected) {
    const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
    fill = pal.color(group, QPalette::Highlight);
    pen = pal.color(group, QPalette::HighlightedText);
  }
  const int clientRight = tree ? tree->rect().width() - 1 : option.rect.right();
  QRect box = option.rect;
  box.setWidth(option.fontMetrics.horizontalAdvance(text) + 7);
  // The limit is the tree's edge, not the cell's. A box at left 20 and 100 wide ends at 119; in a
  // tree 100 wide it is cut to end at 99, leaving a width of 80.
  if (box.right() > clientRight) box.setRight(clientRight);
  painter->fillRect(box, fill);
  painter->setPen(pen);
  const QString shown = option.textElideMode == Qt::ElideNone
                            ? text
                            : option.fontMetrics.elidedText(text, option.textElideMode, box.width());
  const Qt::Alignment horizontal = option.displayAlignment & Qt::AlignHorizontal_Mask;
  painter->drawText(box, int(horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  painter->restore();
}

int FindTextPos(const std::string& find, const std::string& text, bool matchCase, bool wholeWord, bool forward) {
  if (find.empty() || text.empty()) return 0;
  const std::string f = matchCase ? find : lower(find);
  const std::string t = matchCase ? text : lower(text);
  // Equality is settled before the length test, which can then reject any search text that is as
  // long as or longer than the text. Past this point the search text is strictly shorter.
  if (t == f) return 1;
  if (f.size() >= t.size()) return 0;
  const size_t n = f.size();
  // Reaching the end of the text counts as a word end and also keeps the index in range. Only
  // blanks, tabs and line breaks bound a word, so "cat" is not a whole word in "cat,".
  auto endsWord = [&](size_t pos) { return pos + n == t.size() || isSpaceChar(t[pos + n]); };
  if (forward) {
    size_t pos = t.find(f);
    if (!wholeWord) return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
    // For "cat" in "concat cat", index 3 is rejected because "n" precedes it; index 7 follows a
    // blank and ends the text, so the result is 8. Without whole words the result would be 4.
    while (pos != std::string::npos) {
      if ((pos == 0 || isSpaceChar(t[pos - 1])) && endsWord(pos)) return static_cast<int>(pos) + 1;
      pos = t.find(f, pos + n);
    }
    return 0;
  }
  // Testing before the decrement keeps the unsigned index from wrapping at 0. With 10 and 3
  // characters it starts at 8, so the first index tried is 7 and the last is 0.
  for (size_t pos = t.size() - n + 1; pos-- > 0;) {
    if (t.compare(pos, n, f) != 0) continue;
    if (!wholeWord) return static_cast<int>(pos) + 1;
    // As the program always did: a blank as the occurrence's second character
    // also starts a word; the end follows the forward rule.
    const bool starts = pos == 0 || isSpaceChar(t[pos - 1]) || (n > 1 && isSpaceChar(t[pos + 1]));
    if (starts && endsWord(pos)) return static_cast<int>(pos) + 1;
  }
  return 0;
}

// The actions stay in the menu and can still be chosen; only their keys go. A null window or one
// without a system menu is ignored.
void DropSystemMenuShortcuts(QMdiSubWindow* window) {
  if (QMenu* menu = window ? window->systemMenu() : nullptr)
    for (QAction* action : menu->actions()) action->setShortcuts({});
}

}  // namespace qx
