#pragma once
// The editor's frame window. For now it is only the frame: it keeps its
// closing flag, opens the command line's file when first shown and takes the
// files other editors hand over; documents do not open in it yet.

#include <QMainWindow>
#include <QStringList>
#include <string>

namespace qx {

class TMainXmlEditForm : public QMainWindow {
  Q_OBJECT

public:
  // CommandLine: the program's arguments, the program first.
  explicit TMainXmlEditForm(QStringList commandLine = {}, QWidget* parent = nullptr);

  // Closing was asked for (a refused close clears it again).
  bool Closing() const { return closing_; }

  // Opens a file with the caret at a line (0 or less: the first) and column
  // (negative: 0). False unless the file can be read.
  virtual bool OpenFileAt(const std::string& fileName, int line, int column);

  // A file another editor handed over: opened at its start, the window shown
  // (restored when minimised) and brought to the front.
  void OpenHandedOverFile(const std::string& fileName);

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void OpenCommandLineFile();

  QStringList commandLine_;
  bool closing_ = false;
  bool commandLineDone_ = false;
};

}  // namespace qx
