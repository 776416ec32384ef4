#pragma once
// The non-modal "Build Log" window: the rows of "latestBuild.log" in the
// project folder, flat, coloured by kind.

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QTreeWidget;

namespace qx {

// One line of the log file: "ii:kk:text".
struct TBuildLogLine {
  int Image = -1;        // -1 when not a number
  std::string KindCode;  // characters 4-5
  std::string Text;      // from character 7, at most 260 characters
};
// Lines of three characters or less are skipped.
std::vector<TBuildLogLine> ParseBuildLog(const std::string& text);

class TBuildLogForm : public QDialog {
  Q_OBJECT
public:
  explicit TBuildLogForm(const std::string& logFile, QWidget* parent = nullptr);

  // Reads the log file (errors ignored) into the list.
  void LoadLog();
  void AutoCloseClick();

  QTreeWidget* ListView = nullptr;
  QCheckBox* AutoClose = nullptr;

private:
  std::string logFile_;
};

// P + "latestBuild.log" of the open project.
std::string LatestBuildLogFile();
// Opens the window when the project has a log; otherwise tells "Project has
// not been built yet.". Answers the window (deleted when it closes) or nil.
TBuildLogForm* ShowLatestBuildLog();

}  // namespace qx
