#pragma once
// The list of project files that another program changed, shown when more
// than one of them (but not all) changed at once.

#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QLabel;
class QPlainTextEdit;

namespace qx {

class TAmbrelControlSizer;
class TEPosSaver;

class TModifiedFilesForm : public TUnscaledForm {
public:
  explicit TModifiedFilesForm(QWidget* parent = nullptr);
  ~TModifiedFilesForm() override;

  void SetFiles(const std::vector<std::string>& files);
  QLabel* Label() const { return label_; }
  QPlainTextEdit* ModifiedFilesMemo() const { return memo_; }
  TEPosSaver* PosSaver() const { return posSaver_; }

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void layoutChildren();

  QLabel* label_;
  QPlainTextEdit* memo_;
  TAmbrelControlSizer* sizer_;
  TEPosSaver* posSaver_;
  bool centre_ = false;
};

// The one form, made on first use; none before.
TModifiedFilesForm* ModifiedFilesForm();
// Shows the files (one per line) modally; an open form comes to the front instead.
void ShowModifiedFilesForm(const std::vector<std::string>& files);

}  // namespace qx
