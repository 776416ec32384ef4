/*
 * Answers the tooltip events of a toolbar's buttons with a text made from the button's action. A
 * filter object sits on the bar and its children, builds the text at each request and shows it in
 * place of Qt's own tip.
 */
#include "uikit/toolbartips.h"

#include <QAction>
#include <QChildEvent>
#include <QHelpEvent>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace qx {

namespace {

// The bar is its QObject parent, so the filter lives as long as the bar and needs no other owner.
class TToolTipFilter : public QObject {
public:
  explicit TToolTipFilter(QToolBar* bar) : QObject(bar) {
    bar->installEventFilter(this);
    for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
      button->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded && watched == parent()) {
      // The child is still being made: what kind it is shows when its tip is asked for.
      static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
      return false;
    }
    if (event->type() != QEvent::ToolTip) return false;
    auto* button = qobject_cast<QToolButton*>(watched);
    const QAction* action = button ? button->defaultAction() : nullptr;
    // Children that are no tool buttons, or have no default action, keep their usual tip.
    if (!action) return false;
    const QString tip = ToolTipWithShortcut(action);
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, button);
    }
    // The event is consumed even for an empty tip, so the button cannot show its own after all.
    return true;
  }
};

}  // namespace

QString ToolTipWithShortcut(const QAction* action) {
  if (!action) return {};
  const QString tip = action->toolTip();
  const QString keys = action->shortcut().toString(QKeySequence::NativeText);
  if (keys.isEmpty() || tip.contains(keys)) return tip;
  return tip + QStringLiteral(" (") + keys + QLatin1Char(')');
}

void ShowShortcutsInToolTips(QToolBar* bar) {
  if (bar) new TToolTipFilter(bar);
}

}  // namespace qx
