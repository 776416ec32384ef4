#pragma once
// The base of the dockable tool windows (event log, page XML data files,
// Tomcat console, Property Editor, Library Explorer, First Aid). A tool
// window either floats above its owner, staying on top, or sits in one of
// the main window's panels, filling it. The base does the moving between the
// two, keeps both geometries (the floating place and the docked size) and
// keeps them in the window's section of positions.ini, shows the size grip
// only while the window floats, and closes a docked window by hiding it with
// its emptied panel. Which panel a site is, and the window's own buttons,
// belong to the windows themselves.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <string>

#include "foundation/gui/rollupform.h"

class QToolButton;

namespace qx {

class TAmbrelControlSizer;

// The panels of the main window a tool window docks into.
enum TDockSite : int {
  dsNone = 0,
  dsBottom = 1,    // below the project explorer
  dsRight = 2,     // the right side panel
  dsMessages = 3,  // the message panel at the bottom
};

// How moving the window by its caption behaves: plainly, or docking where it is dropped.
enum TDragKind { dkDrag, dkDock };

// The key that closes a floating tool window; a docked one stays.
enum class TCloseKey { None, Escape, CtrlEscape };

class TToolWindow : public TRollUpForm {
public:
  // Section: the window's section of positions.ini.
  TToolWindow(QWidget* owner, std::string section);
  ~TToolWindow() override;

  const std::string& Section() const { return section_; }

  // Docked means not floating and placed in a parent widget.
  bool IsDocked() const;
  // The site whose panel holds the window: dsNone while floating, -1 for a
  // parent that is no site.
  int ParentSite() const;

  // Into the panel of Site, filling it; false when there is no such panel
  // (the main window is gone).
  bool DockAt(int site);
  // The same, taking the docked size first and keeping the floating size for
  // the next float: what the dock buttons and the caption double click do.
  bool DockWithDockedSize(int site);
  // A docked window floats at its floating place with its floating size; the
  // size it had docked is kept.
  void Float();
  // Puts the window into Panel (its panel and the dock that holds it show
  // with it), or floats it above its owner when Panel is none. An emptied
  // panel gives its room back.
  void PlaceIn(QWidget* panel);

  // The normal bounds of the floating window, and the size it floats with.
  QRect FloatingBounds() const { return floatingBounds_; }
  QSize FloatingSize() const { return floatingBounds_.size(); }
  void SetFloatingSize(const QSize& size);
  // The size while docked; -1 until known unless the window gives its own.
  int DockedWidth() const { return dockedSize_.width(); }
  int DockedHeight() const { return dockedSize_.height(); }
  QSize DockedSize() const { return dockedSize_; }
  // The docked bounds take the size too.
  void SetDockedSize(const QSize& size);
  // The bounds while docked, all -1 until known; while they are, a floating
  // window gives them its position and floating size.
  QRect DockedBounds() const { return dockedBounds_; }
  // The site the window was docked at when it last moved or changed size there.
  int DockedTo() const { return dockedTo_; }
  void SetDockedTo(int site) { dockedTo_ = site; }
  // No floating place was saved, until the first show.
  bool FirstShow() const { return firstShow_; }
  TDragKind DragKind() const { return dragKind_; }
  void SetDragKind(TDragKind kind) { dragKind_ = kind; }
  // Nil for a window without a size grip.
  TAmbrelControlSizer* SizeGrip() const { return sizeGrip_; }
  // The dock button of the message-panel windows: a toggle that docks the
  // window at its site or floats it, down exactly while the window is
  // docked. Nil for a window with other buttons.
  QToolButton* DockButton() const { return dockButton_; }
  void DockButtonClick();

  // The window's section of positions.ini. Reads give Fallback when the
  // file or key is missing or cannot be read; the sizes are read and
  // written only while the file exists.
  static bool PositionsIniExists();
  static bool ReadSetting(const std::string& section, const char* key, bool fallback);
  // With "Docked" set (Fallback when missing) the floating size comes from
  // "UndockedWidth" and "UndockedHeight"; answers "Docked". False without the file.
  bool LoadUndockedSize(bool dockedFallback);
  // "DockedWidth" and "DockedHeight", Fallback for what is missing.
  void LoadDockedSize(const QSize& fallback);
  void SaveDockedSize() const;
  // The floating place: "Left", "Top", "Width", "Height" and the floating
  // size as "UndockedWidth", "UndockedHeight"; once the window has floated
  // or a place was read.
  void SaveFloatingPlace() const;

  // Construction is done: the saved floating place applies and moves and
  // sizes count from now on.
  void Loaded() override;

protected:
  // The panel of a site; none while the main window is gone.
  virtual QWidget* DockPanel(int site) const;
  // Moves the window into the panel of Site, or out of its panel to float.
  // A window whose panel the main window chooses itself goes its own way.
  virtual bool MoveToSite(int site);
  virtual void MoveOut();
  // After every move and resize the bounds were recorded.
  virtual void BoundsRecorded(bool moved);
  // After every change of parent (docking or floating).
  virtual void ParentChanged() {}

  void SetCloseKey(TCloseKey key) { closeKey_ = key; }
  // A window floated at a negative left or top moves onto the screen's edge.
  void SetFloatInsideScreen(bool inside) { floatInside_ = inside; }
  // A window never placed goes to the middle of the screen the first time
  // it shows floating.
  void SetCentreWhenNeverPlaced(bool centre) { centreNeverPlaced_ = centre; }
  // The size grip of the bottom-right corner, shown only while the window
  // shows and floats; the window places it in its layout.
  TAmbrelControlSizer* AddSizeGrip(const char* objectName);
  void SetDockButton(QToolButton* button, int site);
  bool Reparenting() const { return reparenting_; }
  bool Loading() const { return loading_; }

  // A floating window whose top lies within 30 pixels of the screen's
  // bottom moves to 100 pixels above it, and likewise 50 and 100 pixels for
  // the left and the right edge.
  void PullOntoScreen();
  // The same, once for each screen size the window shows on.
  void PullOntoNewScreen();

  // For the windows that dock beside the project explorer. Before docking
  // under it: a window of two thirds of the explorer panel's height or more
  // (any window at the first start) shrinks to half that height.
  void FitUnderExplorer(int explorerHeight, bool firstStart);
  // After: the panel under the explorer takes Height from the splitter it
  // shares with the explorer; ExplorerHeight is -1 when unknown.
  static void GiveHeightUnderExplorer(QWidget* panel, int height, int explorerHeight);

  void setVisible(bool visible) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A tool window never maximises by its caption: with a dock button a
  // floating window docks; the other windows give their own rule.
  void DefaultNcDoubleClick() override;

private:
  void recordBounds(bool moved);
  void updateSizeGrip();
  void applySavedPlace();
  void centreIfNeverPlaced();

  QPointer<QWidget> owner_;
  std::string section_;
  bool loading_ = true;
  bool reparenting_ = false;
  bool firstShow_ = true;
  bool floatingKnown_ = false;
  bool floatInside_ = false;
  bool centreNeverPlaced_ = false;
  TCloseKey closeKey_ = TCloseKey::Escape;
  TDragKind dragKind_ = dkDrag;
  QRect floatingBounds_;
  QSize dockedSize_{-1, -1};
  QRect dockedBounds_{-1, -1, -1, -1};
  int dockedTo_ = dsNone;
  TAmbrelControlSizer* sizeGrip_ = nullptr;
  QToolButton* dockButton_ = nullptr;
  int dockButtonSite_ = dsNone;
  int screenArea_ = 0;
};

}  // namespace qx
