#pragma once
// The tool windows of the studio's message panel (event log, page XML data
// files): a gutter with their buttons beside their content, and a dock button
// that puts them into the main window's message panel or floats them.

#include <functional>
#include <string>

#include "uikit/toolwindow.h"

class QFrame;
class QToolButton;

namespace qx {

// The main window's part in docking; installed by the main window. Without a
// message panel (the main window is gone) a tool window cannot dock.
struct TToolWindowHost {
  std::function<QWidget*()> MessagePanel;
};
TToolWindowHost& GetToolWindowHost();

class TDockToolForm : public TToolWindow {
public:
  // Section: the window's section of positions.ini ("Logger", "XmlDataViewer").
  TDockToolForm(QWidget* owner, std::string section);
  ~TDockToolForm() override;

  void SetDocked(bool docked);

  // "Visible" and "Docked" of the section; false when they cannot be read.
  static bool ReadVisibleSetting(const std::string& section);
  static bool ReadDockedSetting(const std::string& section);
  // Only when positions.ini exists.
  void LoadDockSizes();
  void SaveDockSizes();

  QWidget* BackPanel() const { return backPanel_; }
  QFrame* BorderPanel() const { return borderPanel_; }
  QFrame* GutterPanel() const { return gutterPanel_; }
  QToolButton* ClearLogsButton() const { return clearButton_; }

protected:
  // The content beside the gutter.
  void SetContent(QWidget* content);
  QWidget* DockPanel(int site) const override;
  void showEvent(QShowEvent* event) override;

private:
  QWidget* backPanel_ = nullptr;
  QFrame* borderPanel_ = nullptr;
  QFrame* gutterPanel_ = nullptr;
  QToolButton* clearButton_ = nullptr;
};

}  // namespace qx
