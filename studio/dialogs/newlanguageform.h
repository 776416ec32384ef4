#pragma once
// "Variants": the name and the language of a new language variant of a
// page. The list offers "<Default Language>" and then every known language;
// the name field follows the focused language's two-letter code until the
// user types a name of his own. OK is refused for names that cannot name a
// variant file or are taken.

#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelButton;
class TAmbrelControlSizer;
class TEPosSaver;

class TNewLanguageForm : public TUnscaledForm {
public:
  explicit TNewLanguageForm(QWidget* parent = nullptr);

  void FillLanguages();
  void SetTakenNames(const std::vector<std::string>& names);
  void SetName(const std::string& text);
  std::string GetName() const;
  // The focused row's locale id; the user's when the row has none; empty without a row.
  std::string GetSelectedLocale() const;
  // The lower-case ISO 639 code of a locale id text (the user's locale when it is no number).
  static std::string SuggestedName(const std::string& localeText);
  // The name rule of OK, without the message.
  bool IsValidVariantName(const std::string& name) const;

  QLineEdit* NameEdit() const { return nameEdit_; }
  QTreeWidget* LanguagesTreeList() const { return languages_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  // Closing with OK asks the name rule first; a refused name keeps the dialog open.
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void ApplyButtonColors();
  void FocusedRowChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);

  QLineEdit* nameEdit_;
  QTreeWidget* languages_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TAmbrelControlSizer* sizer_;
  TEPosSaver* posSaver_;
  std::vector<std::string> taken_;  // sorted, without regard to case
  bool sectionMissing_ = false;
};

}  // namespace qx
