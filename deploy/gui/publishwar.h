#pragma once
// "Creating war file...": packs the published folder into the WAR when it is
// shown and closes itself when done.

#include <QDialog>
#include <string>

#include "deploy/publish/warpack.h"

class QProgressBar;
class QTimer;

namespace qx {

class TZipProgressForm : public QDialog {
  Q_OBJECT
public:
  explicit TZipProgressForm(QWidget* parent = nullptr);
  void SetFolder(const std::string& folder) { folder_ = folder; }
  void SetWarFileName(const std::string& name) { warName_ = name; }
  TWarResult Result() const { return result_; }
  QProgressBar* Progress() const { return bar_; }

private:
  void Pack();

  QProgressBar* bar_;
  QTimer* timer_;
  std::string folder_, warName_;
  bool pending_ = true;
  TWarResult result_ = TWarResult::Failed;
};

}  // namespace qx
