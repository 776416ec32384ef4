#pragma once
// The two small dialogs of the link editor: "Parameters" takes a link apart
// into its address, its bookmark and its query parameters in a grid and puts
// it together again; "E-mail Address" builds a "mailto:" link from an
// address and a subject, the subject first in the query.

#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QLineEdit;
class QPlainTextEdit;

namespace qx {

class TAmbrelButton;
class TAmbrelControlSizer;
class TDialogConventions;
class TListGrid;
class TmacSpeedButton;

// The address used when a "mailto:" link has none that looks like one.
inline constexpr const char* kPlaceholderMailAddress = "someone@example.com";

// Address, then "?" and the query unless it is empty (no "?" when the
// address holds one outside quotes and brackets or the query begins with
// one), then "#" and the bookmark unless it is empty.
std::string JoinURLParts(const std::string& address, const std::string& query, const std::string& bookmark);

// The link made of the fields of the parameters dialog: the address field,
// the bookmark field and the rows (name, value) in order. The rows come
// first in the query, then query text found in the two fields; the bookmark
// comes last.
std::string BuildURLParamsLink(const std::string& linkText, const std::string& bookmarkText,
                               const std::vector<std::pair<std::string, std::string>>& rows);
// The link as the parameters dialog shows it at first: A, then "?" and the
// query, then "#" and the bookmark.
std::string NormalizeURLLink(const std::string& link);

// A "mailto:" link as an address part (the prefix, the address, further
// parameters and bookmark) and a subject.
void ParseMailLink(const std::string& link, std::string& addressPart, std::string& subject);
std::string BuildMailLink(const std::string& addressPart, const std::string& subject);

class TURLParamsForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TURLParamsForm(QWidget* parent = nullptr);
  ~TURLParamsForm() override;

  void SetLink(const std::string& link);
  std::string GetLink() const { return link_; }
  // Runs after every change of the fields and rows, and on OK.
  void BuildLink();

  QPlainTextEdit* LinkEdit() const { return linkEdit_; }
  QLineEdit* BookmarkEdit() const { return bookmarkEdit_; }
  TListGrid* ParamsTreeList() const { return grid_; }
  TmacSpeedButton* AddParamButton() const { return add_; }
  TmacSpeedButton* DeleteParamButton() const { return delete_; }
  TmacSpeedButton* MoveParamUpButton() const { return up_; }
  TmacSpeedButton* MoveParamDownButton() const { return down_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void UpdateButtons();

  QPlainTextEdit* linkEdit_;
  QLineEdit* bookmarkEdit_;
  TListGrid* grid_;
  TmacSpeedButton* add_;
  TmacSpeedButton* delete_;
  TmacSpeedButton* up_;
  TmacSpeedButton* down_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TAmbrelControlSizer* sizer_;
  TDialogConventions* conventions_;
  std::string link_;
  bool busy_ = false;
};

class TEmailURLForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TEmailURLForm(QWidget* parent = nullptr);
  ~TEmailURLForm() override;

  void SetLink(const std::string& link);
  std::string GetLink() const { return link_; }

  QLineEdit* EmailEdit() const { return emailEdit_; }
  QLineEdit* SubjectEdit() const { return subjectEdit_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  void done(int result) override;

private:
  QLineEdit* emailEdit_;
  QLineEdit* subjectEdit_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TAmbrelControlSizer* sizer_;
  TDialogConventions* conventions_;
  std::string link_;
  bool busy_ = false;
};

// The program's dialogs, made on first use with Owner as their parent; their
// destruction clears them.
TURLParamsForm* URLParamsForm(QWidget* owner = nullptr);
TEmailURLForm* EmailURLForm(QWidget* owner = nullptr);

}  // namespace qx
