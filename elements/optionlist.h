#pragma once
// The select elements of a page form: the drop-down list (TEComboBoxSim) and
// the list box (TEListBoxSim). Each keeps the element's options in an owned
// collection, draws itself like the browser's control with the selected
// option and publishes its HTML attributes through an owned holder. In live
// editing the list box works: its scroll bar scrolls and the mouse selects
// options, single or multiple (Ctrl and Shift as in the browser).

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "elements/formcontrol.h"

namespace qx {

class TESelectOptions;

class TESelectOption : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)

public:
  explicit TESelectOption(TESelectOptions* collection) : collection_(collection) {}
  QString Name() const { return name_; }
  void SetName(const QString& v);
  QString Value() const { return value_; }
  void SetValue(const QString& v);
  bool Selected() const { return selected_; }
  void SetSelected(bool v);
  // Name, Selected, Value.
  void Assign(const TESelectOption& source);
  // The item's class name when Name is empty.
  QString DisplayName() const;

private:
  void changed();
  TESelectOptions* collection_;
  QString name_, value_;
  bool selected_ = false;
};

class TEComboSelectOption : public TESelectOption {
  Q_OBJECT
public:
  using TESelectOption::TESelectOption;
};
class TEListSelectOption : public TESelectOption {
  Q_OBJECT
public:
  using TESelectOption::TESelectOption;
};

// The options of a select element; every change is told to the owning simulator.
class TESelectOptions : public QObject {
  Q_OBJECT

public:
  int Count() const { return static_cast<int>(items_.size()); }
  TESelectOption* Item(int index) const;
  TESelectOption* Add();
  TESelectOption* Add(const QString& name, const QString& value, bool selected = false);
  void Delete(int index);
  void Clear();
  // Copies every option of the other collection.
  void Assign(const TESelectOptions& source);
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  std::function<void()> OnChange;

protected:
  explicit TESelectOptions(bool combo) : combo_(combo) {}

private:
  friend class TESelectOption;
  void changed();
  bool combo_;
  int updating_ = 0;
  std::vector<std::unique_ptr<TESelectOption>> items_;
};

class TEComboSelectOptions : public TESelectOptions {
  Q_OBJECT
public:
  TEComboSelectOptions() : TESelectOptions(true) {}
};
class TEListSelectOptions : public TESelectOptions {
  Q_OBJECT
public:
  TEListSelectOptions() : TESelectOptions(false) {}
};

class TEOptionListSim;

// The holders of the two select elements.
class TSelectHTMLAttributes : public TFormControlHTMLAttributes {
  Q_OBJECT
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(bool Disabled READ Disabled WRITE SetDisabled)
  Q_PROPERTY(int Bgcolor READ Bgcolor WRITE SetBgcolor)
  Q_PROPERTY(qx::TESelectOptions* Options READ Options)

public:
  explicit TSelectHTMLAttributes(TEOptionListSim* control);
  QString Value() const { return value_; }
  void SetValue(const QString& v) { value_ = v; }
  QString Source() const { return source_; }
  void SetSource(const QString& v) { source_ = v; }
  bool Disabled() const;
  void SetDisabled(bool v);
  TColor Bgcolor() const;
  // Always ends ParentColor, even with an unchanged colour.
  void SetBgcolor(TColor v);
  // The combo box selects its first option when none is selected yet.
  TESelectOptions* Options() const;
  // Copies the options; the combo box then selects the first.
  void SetOptions(const TESelectOptions& v);

protected:
  TEOptionListSim* list_;

private:
  QString value_ = QStringLiteral("ON"), source_;
};

class TComboBoxHTMLAttributes : public TSelectHTMLAttributes {
  Q_OBJECT
public:
  using TSelectHTMLAttributes::TSelectHTMLAttributes;
};

class TEListBoxSim;
class TListBoxHTMLAttributes : public TSelectHTMLAttributes {
  Q_OBJECT
  Q_PROPERTY(bool Multiple READ Multiple WRITE SetMultiple)

public:
  explicit TListBoxHTMLAttributes(TEListBoxSim* control);
  bool Multiple() const;
  void SetMultiple(bool v);

private:
  TEListBoxSim* listBox_;
};

// What the combo box and the list box share.
class TEOptionListSim : public TEFormControlSim {
  Q_OBJECT
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(bool FreeWidth READ FreeWidth WRITE SetFreeWidth)

public:
  ~TEOptionListSim() override;
  TESelectOptions* Items() const { return items_.get(); }
  void SetItems(const TESelectOptions& v) { items_->Assign(v); }
  int ItemIndex() const { return itemIndex_; }
  virtual void SetItemIndex(int v) = 0;
  bool FreeWidth() const { return freeWidth_; }
  virtual void SetFreeWidth(bool v);
  TSelectHTMLAttributes* SelectAttributes() const { return attributes_.get(); }
  // The form designer's design state flag (the VCL csDesigning).
  bool DesignState() const { return IsDesigning(); }
  void SetState(TESimState v) override { state_ = v; }

protected:
  TEOptionListSim(QWidget* parent, std::unique_ptr<TESelectOptions> items, TESimState state);
  virtual void OptionsChanged() = 0;
  int FirstSelectedOption() const;

  std::unique_ptr<TESelectOptions> items_;
  std::unique_ptr<TSelectHTMLAttributes> attributes_;
  int itemIndex_ = -1;
  bool freeWidth_ = true;
};

class TEComboBoxSim : public TEOptionListSim {
  Q_OBJECT
  Q_PROPERTY(qx::TSelectHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEComboBoxSim(QWidget* parent = nullptr);
  TSelectHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  void SetItemIndex(int v) override;
  void SetFreeWidth(bool v) override;
  void SetBounds(int left, int top, int width, int height) override;
  // The index repair made before drawing.
  void RepairItemIndex();

protected:
  void Paint(QPainter& painter) override;
  void OptionsChanged() override;
};

class TEListBoxSim : public TEOptionListSim {
  Q_OBJECT
  Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
  Q_PROPERTY(int HeightByItem READ HeightByItem WRITE SetHeightByItem)
  Q_PROPERTY(qx::TListBoxHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  enum class Area { None, Items, Up, Down, Track, Frame };

  explicit TEListBoxSim(QWidget* parent = nullptr);
  TListBoxHTMLAttributes* HTMLAttributes() const { return static_cast<TListBoxHTMLAttributes*>(attributes_.get()); }
  void SetItemIndex(int v) override;
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v);
  int HeightByItem() const { return heightByItem_; }
  // 2 to 99; any other value brings a warning and keeps the old one.
  void SetHeightByItem(int v);
  int TopRow() const { return topRow_; }
  void SetTopRow(int v);
  int Anchor() const { return anchor_; }
  bool HasScrollBar() const { return Items()->Count() > heightByItem_; }
  void SetBounds(int left, int top, int width, int height) override;

  // Hit areas and rows, in client coordinates.
  Area HitArea(QPoint p) const;
  int ItemAt(QPoint p) const;
  // The row height of painting: text height of "Og" + 1.
  int RowHeight() const;
  // The thumb (top, length) for an arrow height H and a row pitch; length 0 when none.
  QPair<int, int> Thumb(int arrowHeight, int pitch) const;
  // The new top row of a click on the track at Y; -1 when nothing changes.
  int TrackClickRow(int y) const;

protected:
  void Paint(QPainter& painter) override;
  void OptionsChanged() override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void selectRange(int from, int to, bool value);
  void pressItems(QPoint p, Qt::KeyboardModifiers mods);
  bool multiSelect_ = false;
  int heightByItem_ = 2;
  int topRow_ = 0;
  int anchor_ = -1;
  int pending_ = -1;
  Area pressArea_ = Area::None;
  Area currentArea_ = Area::None;
  bool pressed_ = false;
  Qt::KeyboardModifiers pressMods_;
  std::vector<bool> snapshot_;
};

}  // namespace qx
