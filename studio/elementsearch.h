#pragma once
// "Search element...": finds elements of the open pages by name, or property
// values (the text inside rich-text elements too) by content, lists each hit
// with its path and selects the hits in their page windows. The found-list
// bookkeeping (TEFoundElements) watches the hit elements and pages, so rows
// go when an element or a page goes while results are shown.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "model/node.h"
#include "model/notify.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TEFoundElements;
class TEPosSaver;
class TMainForm;
class TPageForm;
class TProperty;

// --- matching ---

// Text T against search text S: whole words are separated only by tab, line
// feed, carriage return and blank; without CaseSensitive both are folded.
bool SearchTextMatches(const std::string& text, const std::string& search, bool wholeWords, bool caseSensitive);
// The rich text of a rich-text element ("xmlvalue", CDATA stripped, else
// "streamvalue") holds S; the rich-text word delimiters apply.
bool RichTextElementMatches(const TProperty* element, const std::string& search, bool wholeWords, bool caseSensitive);
// The property is hidden from search ("hin" holds "a", a hidden word in its
// own "rules" or its definition's, or a template definition's own name).
bool IsHiddenFromSearch(const TProperty* property);
// "Page1 : Panel1 : Edit1 : font.size"; a page alone: "Page1 (Page)".
std::string FoundDisplayPath(const TOMNode* node);

struct TElementSearchOptions {
  std::string Text;
  bool Names = false;  // names, else values
  bool WholeWords = false;
  bool CaseSensitive = false;
  int Kind = 0;  // element kind code; 0 any
  // Between elements and properties: pending events are handled; false stops.
  std::function<bool()> KeepGoing;
};
// Walks a page depth first and hands every hit (element, page or property) to Add.
void SearchPage(TOMNode* page, const TElementSearchOptions& options, const std::function<void(TOMNode*)>& add);

// --- the found-list bookkeeping ---

// One watched node: the hit's element or page. Its node's release clears
// the node and tells the owner (unless the owner is clearing).
class TEFoundEntry {
public:
  TEFoundEntry(TEFoundElements* owner, TOMNode* node, bool page);
  virtual ~TEFoundEntry();
  TEFoundEntry(const TEFoundEntry&) = delete;
  TEFoundEntry& operator=(const TEFoundEntry&) = delete;
  TOMNode* Node() const { return node_; }

private:
  TEFoundElements* owner_;
  TOMNode* node_;
  bool page_;
  bool destroying_ = false;
  TOMNodeNotifier notifier_;
};
class TEFoundElement : public TEFoundEntry {
public:
  TEFoundElement(TEFoundElements* owner, TOMNode* node) : TEFoundEntry(owner, node, false) {}
};
class TEFoundPage : public TEFoundEntry {
public:
  TEFoundPage(TEFoundElements* owner, TOMNode* node) : TEFoundEntry(owner, node, true) {}
};

class TEFoundElements {
public:
  TEFoundElements() = default;
  ~TEFoundElements();
  TEFoundElements(const TEFoundElements&) = delete;
  TEFoundElements& operator=(const TEFoundElements&) = delete;

  // Each once; Element may be none (a page hit).
  void Register(TOMNode* element, TOMNode* page);
  bool HasPage(const TOMNode* page) const;
  // Frees the page's entry.
  void RemovePage(const TOMNode* page);
  void Clear();
  bool Clearing() const { return clearing_; }
  int ElementCount() const { return static_cast<int>(elements_.size()); }
  int PageCount() const { return static_cast<int>(pages_.size()); }

  std::function<void(TOMNode* element)> OnElementGone;
  std::function<void(TOMNode* page)> OnPageGone;

private:
  std::vector<std::unique_ptr<TEFoundElement>> elements_;
  std::vector<std::unique_ptr<TEFoundPage>> pages_;
  bool clearing_ = false;
};

// Only during Locate: a page window and the controls to select in it.
struct TPageSelector {
  QPointer<TPageForm> Window;
  std::vector<QWidget*> Controls;
};

// --- the window ---

class TElementSearchForm : public TUnscaledForm {
  Q_OBJECT
public:
  explicit TElementSearchForm(QWidget* parent = nullptr);
  ~TElementSearchForm() override;

  // Empty results, no text, Values, both boxes clear, the first type.
  void Reset();
  void Search();
  void ClearResults();
  void Locate();
  bool Running() const { return running_; }
  // The page has gone from view (its window closed, or it was freed).
  void PageGone(TOMNode* page);
  void ElementGone(TOMNode* element);
  // A hit: a row with its display path unless one has that path already.
  void AddHit(TOMNode* node);

  // The open page windows searched by "All opened pages"; the MDI children by default.
  std::function<std::vector<TPageForm*>()> PageWindows;

  QLineEdit* SearchEdit() const { return searchEdit_; }
  QToolButton* SearchButton() const { return searchButton_; }
  QToolButton* ClearSearchButton() const { return clearButton_; }
  QToolButton* LocateButton() const { return locateButton_; }
  QTreeWidget* FoundElementsTreeList() const { return found_; }
  QRadioButton* NamesRadioButton() const { return namesRadio_; }
  QRadioButton* ValuesRadioButton() const { return valuesRadio_; }
  QCheckBox* CaseCheckBox() const { return caseBox_; }
  QCheckBox* WholeWordsCheckBox() const { return wholeBox_; }
  QComboBox* TypeComboBox() const { return typeCombo_; }
  QRadioButton* ActivePageRadioButton() const { return activeRadio_; }
  QRadioButton* OpenedPagesRadioButton() const { return openedRadio_; }
  TEFoundElements& FoundElements() { return *foundElements_; }
  // The node a row stands for.
  static TOMNode* RowNode(const QTreeWidgetItem* row);

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void updateSearchButton();
  void updateLocateButton();
  void searchPage(TOMNode* page);
  void watchWindowOf(TOMNode* page);
  void ElementTaken(TOMNode* element);
  void removeRows(const std::function<bool(const QTreeWidgetItem*)>& which);

  QLineEdit* searchEdit_ = nullptr;
  QToolButton* searchButton_ = nullptr;
  QToolButton* clearButton_ = nullptr;
  QToolButton* locateButton_ = nullptr;
  QTreeWidget* found_ = nullptr;
  QRadioButton* namesRadio_ = nullptr;
  QRadioButton* valuesRadio_ = nullptr;
  QCheckBox* caseBox_ = nullptr;
  QCheckBox* wholeBox_ = nullptr;
  QComboBox* typeCombo_ = nullptr;
  QRadioButton* activeRadio_ = nullptr;
  QRadioButton* openedRadio_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  std::unique_ptr<TEFoundElements> foundElements_;
  // Elements taken out of their page (a delete the undo list keeps) lose their rows too.
  TOMNotifyLink modelLink_;
  bool running_ = false;
  bool centreOnShow_ = false;
};

// The one window while it exists.
extern TElementSearchForm* ElementSearchForm;
// "Find element...": only while the active page window is in design mode.
void ShowElementSearch(TMainForm& form);
// Binds "Find element..." and tells the waiting commands they may be enabled.
void InstallElementSearch(TMainForm& form);

}  // namespace qx
