#pragma once
// The list dialogs of rich text: "Bullets and Numbering" chooses no list, one
// of three bullets or one of five numbering styles with a start number for the
// selected paragraphs; "Insert List Item" chooses the bullet or numbering and
// the count of the rows of a list-item table. Each shows its choices as
// pictures in listers; a double click on a picture closes it with OK.

#include "foundation/gui/filedialogs.h"
#include "foundation/richdoc/richnumbers.h"

class QLabel;
class QSpinBox;
class QTabWidget;

namespace qx {

class TAmbrelButton;
class TEImageLister;
class TEPosSaver;

// What both dialogs share: two pages that can be hidden, the active page,
// the position kept in the section "ListInsert", and the dialog manners.
class TRVListDialog : public TUnscaledForm {
  Q_OBJECT

public:
  // Modal; true after OK.
  bool Execute();

  // 0 the bullet page, 1 the number page, -1 none.
  int ActivePage() const { return active_; }
  bool BulletPageVisible() const { return bulletVisible_; }
  bool NumberPageVisible() const { return numberVisible_; }
  void SetBulletPageVisible(bool flag);
  void SetNumberPageVisible(bool flag);

  QTabWidget* Pages() const { return pages_; }
  TEImageLister* BulletLister() const { return bulletLister_; }
  TEImageLister* NumberLister() const { return numberLister_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  TEPosSaver* PosSaver() const { return posSaver_; }

protected:
  TRVListDialog(const QString& caption, const QString& bulletPage, const QString& numberPage, QWidget* parent);
  // Called by the dialogs once their children exist.
  void Finish();
  // Makes Page (0, 1, -1) the active one as it is; the rules are the dialogs'.
  void ShowPage(int page);
  // The page was activated by the user or the program.
  virtual void PageActivated(int /*page*/) {}
  QWidget* BulletPage() const { return bulletPage_; }
  QWidget* NumberPage() const { return numberPage_; }
  // A lister of Count pictures of Kind (0 bullets with "none" first, 1 numbers
  // with "none" first, 2 bullets, 3 numbers), Columns a row.
  TEImageLister* MakeLister(QWidget* page, int kind, int count, int columns);

  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  TEImageLister* bulletLister_ = nullptr;
  TEImageLister* numberLister_ = nullptr;

private:
  void syncTabs();
  void applyHoverColor();

  QTabWidget* pages_;
  QWidget* bulletPage_;
  QWidget* numberPage_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TEPosSaver* posSaver_;
  int active_ = 0;
  bool bulletVisible_ = true, numberVisible_ = true;
  bool sectionNotFound_ = false;
  bool syncing_ = false;
};

// "Bullets and Numbering". Bullet kinds 1 to 4 are the bullet cells 0 to 3
// (1 none, 2 "l", 3 the hollow circle, 4 "n"); number kinds 1 to 6 the number
// cells 0 to 5 (1 none, 2 decimal, 3 upper Roman, 4 upper letters, 5 lower
// letters, 6 lower Roman); 0 is no cell or a hidden page.
class TRV_NewListItemForm : public TRVListDialog {
  Q_OBJECT

public:
  explicit TRV_NewListItemForm(QWidget* parent = nullptr);
  ~TRV_NewListItemForm() override;

  void SetStartFrom(int n);
  // 0 the bullets, 1 the numbers: the asked page when it is visible, else the
  // other visible one, else none.
  void SetActivePage(int page);
  void SetBulletKind(int kind);
  void SetNumberKind(int kind);
  bool IsNumbersPage() const { return ActivePage() == 1; }
  int GetBulletKind() const;
  int GetNumberKind() const;
  // The start spin while the number page is visible and active, else 0.
  int GetStartFrom() const;

  QSpinBox* StartFrom() const { return startFrom_; }

protected:
  void PageActivated(int page) override;

private:
  QSpinBox* startFrom_;
};

// "Insert List Item". Bullet styles 1 to 3 and number styles 1 to 5 (decimal,
// upper Roman, upper letters, lower letters, lower Roman).
class TRV_ListItemForm : public TRVListDialog {
  Q_OBJECT

public:
  explicit TRV_ListItemForm(QWidget* parent = nullptr);
  ~TRV_ListItemForm() override;

  // 1 the bullet page is active, 2 the number page, 0 none.
  int GetListKind() const;
  // 1 for no cell or a hidden page.
  int GetBulletStyle() const;
  int GetNumberStyle() const;
  // The count of the active page when it is visible, else 0.
  int GetItemCount() const;
  int GetStartFrom() const;
  void SetActivePage(int page);

  QSpinBox* BulletCount() const { return bulletCount_; }
  QSpinBox* NumberCount() const { return numberCount_; }
  QSpinBox* StartFrom() const { return startFrom_; }

private:
  QSpinBox* bulletCount_;
  QSpinBox* numberCount_;
  QSpinBox* startFrom_;
};

// The program-wide dialogs, created on first use; their destruction clears them.
TRV_NewListItemForm* RV_NewListItemForm();
TRV_ListItemForm* RV_ListItemForm();

}  // namespace qx
