#pragma once
// The condition panel: a page area whose content depends on conditions. It
// holds an ordered list of conditions; each owns a condition tab, a
// container that carries the condition's test expression and holds the
// elements shown when that condition applies. Exactly one tab is visible at
// a time, the one named by TabIndex. The panel rolls up to a 2-pixel strip
// like the containers, shows their alert icon and corner handle, and is in
// alert while a child of a tab overflows or overlaps (a tab never raises an
// alert of its own: it shows the panel's).

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"
#include "elements/custompanel.h"

namespace qx {

class TEConditionPanel;
class TEConditions;

class TEConditionTab : public TECustomPanel {
  Q_OBJECT
  Q_PROPERTY(QString Test READ Test WRITE SetTest)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(qx::TEPanelHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEConditionTab(QWidget* owner = nullptr);
  ~TEConditionTab() override;

  QString Test() const { return test_; }
  void SetTest(const QString& v) { test_ = v; }
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v) { caption_ = v; }
  TEPanelHTMLAttributes* HTMLAttributes() const { return PanelAttributes(); }
  TEConditionPanel* Panel() const;

  // Any value clears both the alert and CanAlert: the tab shows the panel's alert.
  void SetAlert(bool value) override;
  void SetCanAlert(bool value) override;
  bool IsOutsideParent() const override { return false; }
  // The panel's alert state as the tab shows it.
  void MirrorPanelAlert(bool alert);

  // Told before the tab is destroyed (the conditions collection listens).
  std::function<void(TEConditionTab*)> OnRemove;

protected:
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

private:
  QString test_, caption_;
};

class TECondition : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(QString Test READ Test WRITE SetTest)

public:
  explicit TECondition(TEConditions* collection);
  ~TECondition() override;
  TEConditionTab* Tab() const { return tab_; }
  bool Destroying() const { return destroying_; }

  QString Caption() const;
  void SetCaption(const QString& v);
  TColor Color() const;
  void SetColor(TColor v);
  QString Test() const;
  void SetTest(const QString& v);
  TEBorderProperties* Border() const;
  TEPanelHTMLAttributes* HTMLAttributes() const;
  // Caption, Color and Font (not Test, Border or HTMLAttributes).
  void Assign(const TECondition& source);

private:
  friend class TEConditions;
  TEConditions* collection_;
  TEConditionTab* tab_ = nullptr;
  bool destroying_ = false;
};

class TEConditions : public QObject {
  Q_OBJECT

public:
  explicit TEConditions(TEConditionPanel* panel);
  ~TEConditions() override;
  TEConditionPanel* Panel() const { return panel_; }
  bool Destroying() const { return destroying_; }

  int Count() const { return static_cast<int>(items_.size()); }
  // Collection bounds apply: raises EListError outside them.
  TECondition* GetCondition(int index) const;
  // A new condition with a new, empty tab, selected unless the panel is loading.
  TECondition* Add();
  // A condition for an existing tab (reading a stored panel).
  TECondition* AddTab(TEConditionTab* tab);
  int IndexOfTab(const TEConditionTab* tab) const;
  // Deletes the condition (and its tab).
  void Delete(int index);
  void Clear();

private:
  friend class TECondition;
  void tabRemoved(TEConditionTab* tab);
  void conditionGone(TECondition* condition);
  TEConditionPanel* panel_;
  bool destroying_ = false;
  std::vector<std::unique_ptr<TECondition>> items_;
};

class TECondPanelHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(bool Rollup READ Rollup WRITE SetRollup)
  Q_PROPERTY(int UnrolledHeight READ UnrolledHeight WRITE SetUnrolledHeight)
  Q_PROPERTY(QString HandlePos READ HandlePos WRITE SetHandlePos)

public:
  explicit TECondPanelHTMLAttributes(TEConditionPanel* panel);
  ~TECondPanelHTMLAttributes() override;
  TEAnchors* Anchors() const { return anchors_.get(); }
  QString Dock() const;
  // "left", "right", "bottom", "top", "client" (any case); anything else: no alignment.
  void SetDock(const QString& v);
  int Height() const;
  void SetHeight(int v);
  int Width() const;
  void SetWidth(int v);
  bool Rollup() const;
  void SetRollup(bool v);
  int UnrolledHeight() const;
  void SetUnrolledHeight(int v);
  QString HandlePos() const;
  void SetHandlePos(const QString& v);
  // UnrolledHeight, Rollup, Height, Width, Anchors, Dock (not HandlePos).
  void Assign(const TECondPanelHTMLAttributes& source);

private:
  TEConditionPanel* panel_;
  std::unique_ptr<TEAnchors> anchors_;
};

class TEConditionPanel : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
  Q_PROPERTY(qx::TECondPanelHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEConditionPanel(QWidget* parent = nullptr);
  ~TEConditionPanel() override;

  TEConditions* Conditions() const { return conditions_.get(); }
  TECondPanelHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int value);
  TEConditionTab* GetActiveTab() const;
  // The form designer asks to show a child: a tab selects its condition.
  void ShowControl(QWidget* control);

  bool RolledUp() const { return rolledUp_; }
  void SetRollup(bool value);
  int UnrolledHeight() const { return unrolledHeight_; }
  void SetUnrolledHeightValue(int v) { unrolledHeight_ = v; }

  // Loading: TabIndex is only stored and conditions join without selection;
  // EndLoading validates the stored index and shows that tab.
  void BeginLoading();
  void EndLoading();

  TEAlertControl* AlertIcon() const { return alertIcon_; }
  TEHandleControl* HandleControl() const { return handle_; }

  // --- overrides ---
  void SetAlert(bool value) override;
  void SetShowFlat(bool value) override;
  void SetBounds(int left, int top, int width, int height) override;
  bool CheckOverlaps() override;
  void AlertChanged() override;
  void AlignControls() override;
  void UpdateAlertIcon(bool recreate) override;
  void UpdateHandleControl(bool hide) override;
  void SetHandlePos(int code) override;
  void GetBorderFill(TColor& color, Qt::BrushStyle& style) const override;
  QRect ClientRect() const override;

protected:
  void Paint(QPainter& painter) override;
  void changeEvent(QEvent* e) override;

private:
  friend class TEConditions;
  void showTab(TEConditionTab* tab);
  std::unique_ptr<TEConditions> conditions_;
  std::unique_ptr<TECondPanelHTMLAttributes> attributes_;
  int tabIndex_ = -1;
  int unrolledHeight_ = 0;
  bool rolledUp_ = false;
  bool rolling_ = false;
  TEAlertControl* alertIcon_ = nullptr;
  TEHandleControl* handle_ = nullptr;
};

}  // namespace qx
