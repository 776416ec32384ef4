#pragma once
// The preview browsers: the "Browsers" list dialog over the controller's
// browser list (the internal browser and the system's default browser fixed
// on top, then the user's browser programs, one of them the default) and the
// "Edit Browser" dialog of one entry.

#include <functional>
#include <string>

#include "foundation/gui/filedialogs.h"
#include "studio/dialogs/rowlistform.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelButton;
class TEPosSaver;
class TQXBrowsersList;

class TBrowserEditForm : public TUnscaledForm {
public:
  explicit TBrowserEditForm(QWidget* parent = nullptr);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  std::string Application() const;
  void SetApplication(const std::string& application);
  bool IsDefault() const;
  void SetDefault(bool on);
  // The "..." of the application: "\"program\" %1" from the chosen program.
  void ApplicationEditButtonClick();

  QLineEdit* CaptionEdit() const { return caption_; }
  QLineEdit* ApplicationEdit() const { return application_; }
  QCheckBox* DefaultCheckBox() const { return default_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  // The program chooser; the program's unless a test puts another in.
  std::function<bool(const std::string& initialDir, std::string& file)> ChooseProgram;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QLineEdit* caption_;
  QLineEdit* application_;
  QCheckBox* default_;
  TAmbrelButton *ok_, *cancel_;
  TEPosSaver* posSaver_;
  bool centreOnShow_ = false;
};

class TBrowsersForm : public TRowListForm {
public:
  explicit TBrowsersForm(TQXBrowsersList& list, QWidget* parent = nullptr);

  // Rows of the list; the default one carries the mark.
  QTreeWidget* BrowsersTreeList() const { return Tree(); }
  int DefaultRow() const;
  void SetDefaultRow(int row);
  bool IsMarked(int row) const;
  std::string RowCaption(int row) const;
  std::string RowApplication(int row) const;

  void FillRows() override;
  void WriteBack() override;
  void Add() override;
  void Edit() override;
  void Remove() override;

  // Made on first use with this dialog as owner, then kept.
  TBrowserEditForm& EditForm();

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QTreeWidgetItem* addRow(const std::string& caption, const std::string& application, int at = -1);
  void setMark(QTreeWidgetItem* row, bool on);
  int markAt(const QPoint& pos) const;

  TQXBrowsersList& list_;
  TBrowserEditForm* editForm_ = nullptr;
  int pressedMark_ = -1;
};

}  // namespace qx
