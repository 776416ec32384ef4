#pragma once
// The dockable tool windows of the studio's message panel (event log, page XML
// data files): they float as stay-on-top windows or sit client-aligned in the
// main window's message panel, and remember their floating and docked sizes
// in a section of positions.ini.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>

#include "foundation/gui/rollupform.h"

class QFrame;
class QToolButton;

namespace qx {

// The main window's part in docking; installed by the main window. Without a
// message panel (the main window is gone) a tool window cannot dock.
struct TToolWindowHost {
  std::function<QWidget*()> MessagePanel;
};
TToolWindowHost& GetToolWindowHost();

enum TDragKind { dkDrag, dkDock };

class TDockToolForm : public TRollUpForm {
public:
  // Section: the window's section of positions.ini ("Logger", "XmlDataViewer").
  TDockToolForm(QWidget* owner, std::string section);
  ~TDockToolForm() override;

  const std::string& Section() const { return section_; }

  // Docked means not floating and placed in a parent widget.
  bool IsDocked() const;
  void SetDocked(bool docked);
  void DockButtonClick();

  // "Visible" and "Docked" of the section; false when they cannot be read.
  static bool ReadVisibleSetting(const std::string& section);
  static bool ReadDockedSetting(const std::string& section);
  // Only when positions.ini exists.
  void LoadDockSizes();
  void SaveDockSizes();

  bool FirstShow() const { return firstShow_; }
  int DockedWidth() const { return dockedWidth_; }
  int DockedHeight() const { return dockedHeight_; }
  QRect FloatingBounds() const { return floatingBounds_; }
  QSize FloatingSize() const { return floatingSize_; }
  QRect DockedBounds() const { return dockedBounds_; }
  bool DockedBoundsKnown() const { return dockedBoundsKnown_; }
  TDragKind DragKind() const { return dragKind_; }

  QWidget* BackPanel() const { return backPanel_; }
  QFrame* BorderPanel() const { return borderPanel_; }
  QFrame* GutterPanel() const { return gutterPanel_; }
  QToolButton* ClearLogsButton() const { return clearButton_; }
  QToolButton* DockButton() const { return dockButton_; }

protected:
  // The content beside the gutter.
  void SetContent(QWidget* content);
  // The steps every tool window takes when shown.
  void ToolWindowShow();
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void DefaultNcDoubleClick() override;

private:
  void recordBounds(bool moved);
  void reparent(QWidget* panel);
  void applySavedPosition();
  void savePosition();

  QPointer<QWidget> owner_;
  std::string section_;
  bool firstShow_ = true;
  int dockedWidth_ = -1, dockedHeight_ = -1;
  QRect floatingBounds_;
  QSize floatingSize_;
  QRect dockedBounds_{-1, -1, 0, 0};
  bool dockedBoundsKnown_ = false;
  TDragKind dragKind_ = dkDrag;
  bool reparenting_ = false;

  QWidget* backPanel_ = nullptr;
  QFrame* borderPanel_ = nullptr;
  QFrame* gutterPanel_ = nullptr;
  QToolButton* clearButton_ = nullptr;
  QToolButton* dockButton_ = nullptr;
};

}  // namespace qx
