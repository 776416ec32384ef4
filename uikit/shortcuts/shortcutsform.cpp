/*
 * Loads stored shortcuts onto actions and lets the user reassign them in a dialog. LoadBarManager
 * copies the actions into tree rows and splits the shortcuts into available, used and reserved
 * ones. Drag and drop, the button and the recycle bin then change only those copies, through
 * AssignShortcut and RemoveShortcut, which keep the rows and the lists in step. Closing with OK
 * writes the changed rows to the actions and then to the shortcut file. Closing empties the lists
 * either way, so LoadBarManager has to run again before the dialog is used once more.
 */
#include "uikit/shortcuts/shortcutsform.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/inifile.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "uikit/possaver.h"
#include "uikit/shortcuts/shortcutkeys.h"

namespace qx {

namespace {

constexpr char kNone[] = "(None)";
constexpr char kUsedMark[] = " (Used)";
constexpr char kShortcutMime[] = "application/x-qx-shortcut";
constexpr char kBarItemMime[] = "application/x-qx-baritem";
constexpr int kShift = 8192, kCtrl = 16384, kAlt = 32768;
// This role and the next have the same number but do not clash: one is used on rows of items_, the
// other on rows of shortcuts_.
constexpr int kCaptionRole = Qt::UserRole;  // the caption with its accelerator mark
constexpr int kValueRole = Qt::UserRole;    // an available entry's shortcut value

// The 108 shortcuts offered, in their order.
std::vector<int> CandidateShortcuts() {
  std::vector<int> values;
  for (int c = 'A'; c <= 'Z'; ++c) values.push_back(kCtrl | c);
  for (int c = 'A'; c <= 'Z'; ++c) values.push_back(kCtrl | kAlt | c);
  for (int modifiers : {0, kCtrl, kShift, kShift | kCtrl})
    for (int f = 0x70; f <= 0x7B; ++f) values.push_back(modifiers | f);
  const int ins = 0x2D, del = 0x2E, back = 0x08;
  for (int v : {ins, kShift | ins, kCtrl | ins, del, kShift | del, kCtrl | del, kAlt | back, kShift | kAlt | back})
    values.push_back(v);
  return values;
}

// This text also serves as the key by which entries of used_ are compared, so both sides of a
// comparison have to come from here.
std::string EntryText(int value) {
  return value == 0 ? kNone : ShortcutToText(value);
}

// The caption without its accelerator mark: the first "&" when it ends the
// caption or is not followed by another "&".
std::string StripAccelerator(const std::string& caption) {
  // "Save &As" becomes "Save As", while "Cut && Paste" stays as it is. Only the first "&" is
  // looked at.
  const size_t at = caption.find('&');
  if (at == std::string::npos) return caption;
  if (at + 1 < caption.size() && caption[at + 1] == '&') return caption;
  return caption.substr(0, at) + caption.substr(at + 1);
}

bool CaptionLess(const std::string& a, const std::string& b) {
  return LowerCase(StripAccelerator(a)) < LowerCase(StripAccelerator(b));
}

int ShortcutValue(const QAction* item) {
  return KeySequenceToShortcutValue(item->shortcut());
}

// Takes the first text that is not blank: the description property, the status tip, the caption.
// Of a tip such as "Open|Opens a file" only the part after the bar counts.
std::string ItemDescription(const QAction* item) {
  std::string text = Trim(FromQString(item->property(kBarItemDescription).toString()));
  if (!text.empty()) return text;
  std::string hint = FromQString(item->statusTip());
  const size_t bar = hint.find('|');
  if (bar != std::string::npos) hint = hint.substr(bar + 1);
  text = Trim(hint);
  return text.empty() ? Trim(FromQString(item->text())) : text;
}

// Text that is no number gives 0, the value for no shortcut.
int ToInt(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

// Category rows carry "1" in this column. A null row is accepted and gives false, so results of
// itemAt() and currentItem() can be passed straight in.
bool IsItemRow(const QTreeWidgetItem* row) {
  return row && row->text(bcKind) == "0";
}

}  // namespace

// --- bar manager --------------------------------------------------------------

TBarCategory& TBarManager::AddCategory(const std::string& name, bool visible) {
  // The reference returned points into Categories, so use it before the list changes again.
  Categories.push_back(TBarCategory{name, visible, {}});
  return Categories.back();
}

// Searches hidden categories too and returns the first match in category order. The QPointer is
// tested because it turns null once its action is destroyed.
QAction* TBarManager::FindItem(const std::string& name) const {
  for (const TBarCategory& category : Categories)
    for (const QPointer<QAction>& item : category.Items)
      if (item && SameText(FromQString(item->objectName()), name)) return item;
  return nullptr;
}

// A property that was never set reads as false, so an action takes part unless it is marked
// otherwise. Null gives false, which lets callers pass the result of FindItem unchecked.
bool IsShortcutItem(const QAction* item) {
  return item && !item->property(kBarItemNeverVisible).toBool() && !item->property(kBarItemNoShortcut).toBool();
}

// unscramble has to undo what the form's scramble function does to the names, or the entries find
// no action; without one the keys are taken as plain names. Entries with no matching action are
// skipped.
void LoadShortcutFile(const TBarManager& manager, const std::string& fileName, const TNameScrambler& unscramble) {
  try {
    const TIniFile ini(fileName);
    for (const std::string& key : ini.ReadSection("Shortcuts")) {
      if (key.empty()) continue;
      const int value = ToInt(ToQString(Trim(ini.ReadString("Shortcuts", key, ""))));
      QAction* item = manager.FindItem(unscramble ? unscramble(key) : key);
      // A stored 0 gives an empty sequence and so clears the shortcut the action had. That is how
      // a removed shortcut lasts beyond the session.
      if (IsShortcutItem(item)) item->setShortcut(ShortcutValueToKeySequence(value));
    }
  } catch (const std::exception& e) {
    // Shortcuts set before the failure stay set.
    qWarning("shortcut file %s: %s", fileName.c_str(), e.what());
  }
}

// --- hot-key field ------------------------------------------------------------

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  // Typing must not edit the text; it changes only through SetHotKey, which keeps it in step with
  // value_.
  setReadOnly(true);
  SetHotKey(0);
}

void THotKeyEdit::SetHotKey(int value) {
  value_ = value;
  setText(ToQString(value ? ShortcutToText(value) : std::string()));
}

// The base handler is not called and the event stays accepted, so Esc or Return is taken as a
// shortcut here and does not close the dialog.
void THotKeyEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr: return;
    default: break;
  }
  int value = KeySequenceToShortcutValue(QKeySequence(event->keyCombination()));
  if (!value) return;
  // A key without Ctrl or Alt gets Alt added: F5 is 116 and becomes 116 + 32768 = 32884, "Alt+F5".
  // A plain F5 can still be picked from the list, which calls SetHotKey directly.
  if (!(value & (kCtrl | kAlt))) value |= kAlt;
  SetHotKey(value);
}

// --- the dialog ---------------------------------------------------------------

TShortcutsForm::TShortcutsForm(TShortcutsVariant variant, const std::string& positionFile, QWidget* parent)
    : TUnscaledForm(parent), variant_(variant), positionFile_(positionFile) {
  setObjectName("ShortcutsForm");
  // F1 looks the name up among the studio's help topics.
  setProperty("HelpContext", 1);
  setWindowTitle("Shortcuts");
  setMinimumSize(400, 340);
  setMaximumSize(600, 600);
  resize(460, 420);
  QFont dialogFont = font();
  dialogFont.setFamily(variant == TShortcutsVariant::Editor ? "Segoe UI" : "Tahoma");
  setFont(dialogFont);

  auto* availableLabel = new QLabel("Available shortcuts", this);
  shortcuts_ = new QTreeWidget(this);
  shortcuts_->setObjectName("ShortcutsTreeList");
  shortcuts_->setHeaderHidden(true);
  shortcuts_->setRootIsDecorated(false);
  shortcuts_->setColumnCount(1);

  items_ = new QTreeWidget(this);
  items_->setObjectName("BarItemsTreeList");
  items_->setColumnCount(bcCount);
  QStringList headers;
  for (int i = 0; i < bcCount; ++i) headers << QString();
  headers[bcCaption] = "Menu item";
  headers[bcShortcut] = "Shortcut";
  items_->setHeaderLabels(headers);
  // The columns from bcKind on hold each row's data for the code and are not shown. A new visible
  // column has to come before bcKind.
  for (int i = bcKind; i < bcCount; ++i) items_->setColumnHidden(i, true);
  items_->header()->setSectionsMovable(variant == TShortcutsVariant::Editor);
  items_->setAcceptDrops(true);
  items_->viewport()->setAcceptDrops(true);
  items_->setAutoScroll(true);

  hotKey_ = new THotKeyEdit(this);
  hotKey_->setObjectName("CurrentHotKey");
  setButton_ = new QToolButton(this);
  setButton_->setObjectName("SetShortcutButton");
  setButton_->setText("<");
  setButton_->setToolTip("Assign shortcut to selected menu item");
  bin_ = new QLabel(this);
  bin_->setObjectName("RecycleBin");
  bin_->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32));
  bin_->setToolTip("Drop menu item into recyclebin to remove shortcut");
  bin_->setAcceptDrops(true);
  description_ = new QLabel(this);
  description_->setObjectName("DescriptionLabel");
  description_->setWordWrap(true);
  ok_ = new QToolButton(this);
  ok_->setText("OK");
  ok_->setToolTip("OK");
  cancel_ = new QToolButton(this);
  cancel_->setText("Cancel");
  cancel_->setToolTip("Cancel");

  auto* left = new QVBoxLayout;
  left->addWidget(availableLabel);
  left->addWidget(shortcuts_, 1);
  left->addWidget(hotKey_);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(setButton_);
  middle->addStretch(1);
  middle->addWidget(bin_);
  auto* lists = new QHBoxLayout;
  lists->addLayout(left, 2);
  lists->addLayout(middle);
  lists->addWidget(items_, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(description_, 1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(buttons);

  connect(shortcuts_, &QTreeWidget::currentItemChanged, this, [this] { ShortcutRowSelected(); });
  connect(items_, &QTreeWidget::currentItemChanged, this, [this] { ItemRowSelected(); });
  connect(setButton_, &QToolButton::clicked, this, [this] { SetShortcutClicked(); });
  connect(ok_, &QToolButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(cancel_, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
  // In a scroll area the mouse and drag events go to the viewport, so the filter sits there and
  // not on the tree.
  shortcuts_->viewport()->installEventFilter(this);
  items_->viewport()->installEventFilter(this);
  bin_->installEventFilter(this);

  posSaver_ = new TEPosSaver(this);
  // The handlers have to be in place before Loaded() runs below. This one assumes that the section
  // exists, and OnSectionNotFound takes that back; showEvent centres the form on the strength of
  // it.
  posSaver_->OnLoad = [this](TEPosSaver* saver) {
    saver->SetIniName(positionFile_);
    saver->SetIniSection("ShortcutsEditor");
    sectionFound_ = true;
  };
  // Saving uses the same handler, so the position goes to the file and section it is read from.
  posSaver_->OnSave = posSaver_->OnLoad;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionFound_ = false; };
  posSaver_->SetActive(!positionFile_.empty());
  posSaver_->Loaded();
  Loaded();
}

TShortcutsForm::~TShortcutsForm() = default;

// Names pass through scramble before they are written as keys. With an empty file name the changes
// reach the actions but are not saved.
void TShortcutsForm::SetShortcutFile(const std::string& fileName, TNameScrambler scramble) {
  shortcutFile_ = fileName;
  scramble_ = std::move(scramble);
}

bool TShortcutsForm::IsReserved(int value) const {
  // 0 is never reserved, so "(None)" can always be assigned.
  return value != 0 && std::find(reserved_.begin(), reserved_.end(), value) != reserved_.end();
}

int TShortcutsForm::AvailableIndex(int value) const {
  // Position 0 holds "(None)" once SortAvailable has run, so value 0 is found like any other
  // entry.
  for (size_t i = 0; i < available_.size(); ++i)
    if (available_[i].Value == value) return static_cast<int>(i);
  return -1;
}

void TShortcutsForm::RemoveUsed(int value) {
  const std::string text = EntryText(value);
  auto it = std::find_if(used_.begin(), used_.end(), [&](const TShortcutEntry& e) { return e.Text == text; });
  // Erases one entry at most. used_ holds a shortcut twice when two items were loaded with it, and
  // the other item's entry has to stay.
  if (it != used_.end()) used_.erase(it);
}

// Brings available_ into its final form: no reserved values, sorted by text, and exactly one
// "(None)" in front. It can be called again after any change, because the old "(None)" is removed
// before the new one goes in. The order is that of text, so "Ctrl+F10" comes before "Ctrl+F2".
void TShortcutsForm::SortAvailable() {
  available_.erase(std::remove_if(available_.begin(), available_.end(),
                                  [this](const TShortcutEntry& e) { return e.Value == 0 || IsReserved(e.Value); }),
                   available_.end());
  std::stable_sort(available_.begin(), available_.end(), [](const TShortcutEntry& a, const TShortcutEntry& b) {
    return LowerCase(a.Text) < LowerCase(b.Text);
  });
  available_.insert(available_.begin(), TShortcutEntry{kNone, 0});
}

void TShortcutsForm::FillAvailable() {
  const int top = shortcuts_->verticalScrollBar()->value();
  const QTreeWidgetItem* current = shortcuts_->currentItem();
  const int focused = current ? shortcuts_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1;
  // Without the block, clearing and reselecting would call ShortcutRowSelected and overwrite what
  // the user typed in the hot-key field.
  const QSignalBlocker block(shortcuts_);
  shortcuts_->clear();
  for (const TShortcutEntry& entry : available_) {
    auto* row = new QTreeWidgetItem(shortcuts_, QStringList{ToQString(entry.Text)});
    row->setData(0, kValueRole, entry.Value);
  }
  // The selection is kept by position and not by value. When the shortcut in row 5 has just been
  // assigned, the one that follows it moves up and is selected; at the end of the list the last
  // row is taken.
  if (focused >= 0 && shortcuts_->topLevelItemCount() > 0)
    shortcuts_->setCurrentItem(shortcuts_->topLevelItem(std::min(focused, shortcuts_->topLevelItemCount() - 1)));
  // Restored last, since selecting a row can scroll the list.
  shortcuts_->verticalScrollBar()->setValue(top);
}

void TShortcutsForm::EmptyLists() {
  reserved_.clear();
  available_.clear();
  used_.clear();
  // It points at a row of items_, which the clear() below deletes.
  pressedRow_ = nullptr;
  shortcuts_->clear();
  items_->clear();
  description_->clear();
}

void TShortcutsForm::LoadBarManager(const TBarManager* manager) {
  EmptyLists();
  // The manager is kept by pointer and used again in ApplyChanges, so it has to live until the
  // dialog is closed.
  manager_ = manager;
  if (!manager) return;
  reserved_ = {0x70, 0x79};  // F1 and F10 belong to the system
  for (int value : CandidateShortcuts())
    if (!IsReserved(value)) available_.push_back(TShortcutEntry{EntryText(value), value});
  SortAvailable();

  // Items in hidden categories get no row, so the user could not see a clash with them. Their
  // shortcuts are reserved instead, and the SortAvailable call at the end takes them out of the
  // offer.
  for (const TBarCategory& category : manager->Categories) {
    if (category.Visible) continue;
    for (const QPointer<QAction>& item : category.Items)
      if (item && !item->property(kBarItemNoShortcut).toBool() && ShortcutValue(item))
        reserved_.push_back(ShortcutValue(item));
  }

  std::vector<const QAction*> listed;
  std::vector<std::pair<std::string, std::vector<QTreeWidgetItem*>>> categories;
  for (const TBarCategory& category : manager->Categories) {
    if (!category.Visible) continue;
    std::vector<QTreeWidgetItem*> rows;
    for (const QPointer<QAction>& item : category.Items) {
      if (!IsShortcutItem(item)) continue;
      if (variant_ == TShortcutsVariant::Studio && item->property(kBarItemInsertObject).toBool()) continue;
      // An action that belongs to several categories is listed once, under the first visible one
      // in the manager's order.
      if (std::find(listed.begin(), listed.end(), item.data()) != listed.end()) continue;
      listed.push_back(item);
      const int value = ShortcutValue(item);
      std::string text = EntryText(value);
      int shown = value;
      // Tested before this item's own entry goes into used_, or each item would clash with itself.
      const bool used = value != 0 && std::any_of(used_.begin(), used_.end(),
                                                  [&](const TShortcutEntry& e) { return e.Text == text; });
      // The first item with a shortcut takes it out of the offer; a later one is marked. If two
      // items have Ctrl+S (16467), the first shows "Ctrl+S" with value 16467 and the second
      // "Ctrl+S (Used)" with value 0. A shortcut that was never offered, such as Ctrl+1, is shown
      // without a mark the first time.
      if (const int at = value ? AvailableIndex(value) : -1; at >= 0) {
        available_.erase(available_.begin() + at);
      } else if (used) {
        text += kUsedMark;
        shown = 0;
      }
      if (value != 0) used_.push_back(TShortcutEntry{EntryText(value), value});
      auto* row = new QTreeWidgetItem;
      const std::string caption = FromQString(item->text());
      row->setText(bcCaption, ToQString(StripAccelerator(caption)));
      row->setData(bcCaption, kCaptionRole, ToQString(caption));
      row->setText(bcShortcut, ToQString(text));
      row->setText(bcKind, "0");
      row->setText(bcValue, QString::number(shown));
      row->setText(bcName, item->objectName());
      // The action's real value, kept even where a marked row shows 0. SaveChanges compares with
      // it to see whether anything has to be written.
      row->setText(bcOldValue, QString::number(value));
      row->setText(bcDescription, ToQString(ItemDescription(item)));
      row->setIcon(bcCaption, item->icon());
      rows.push_back(row);
    }
    if (!rows.empty()) categories.emplace_back(category.Name, std::move(rows));
  }

  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto& a, const auto& b) { return CaptionLess(a.first, b.first); });
  for (auto& [name, rows] : categories) {
    auto* categoryRow = new QTreeWidgetItem(items_);
    categoryRow->setText(bcCaption, ToQString(StripAccelerator(name)));
    categoryRow->setData(bcCaption, kCaptionRole, ToQString(name));
    categoryRow->setText(bcKind, "1");
    // The captions with their marks are compared, and CaptionLess strips them, so "&Open" sorts
    // under "o". Equal captions keep the manager's order.
    std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
      return CaptionLess(FromQString(a->data(bcCaption, kCaptionRole).toString()),
                         FromQString(b->data(bcCaption, kCaptionRole).toString()));
    });
    // Until here the rows have no parent; the category row now owns them.
    for (QTreeWidgetItem* row : rows) categoryRow->addChild(row);
  }
  items_->expandAll();
  // The names whole, however long the item captions are.
  items_->resizeColumnToContents(bcCaption);
  // Needed a second time because reserved_ has grown since the first call.
  SortAvailable();
  FillAvailable();
}

QTreeWidgetItem* TShortcutsForm::ItemRow(const std::string& name) const {
  for (int c = 0; c < items_->topLevelItemCount(); ++c) {
    QTreeWidgetItem* category = items_->topLevelItem(c);
    for (int i = 0; i < category->childCount(); ++i)
      if (SameText(FromQString(category->child(i)->text(bcName)), name)) return category->child(i);
  }
  return nullptr;
}

// Moves one shortcut onto a row and gives the row's old one back. If a row with Ctrl+S gets F5,
// used_ loses Ctrl+S and gains F5, while available_ loses F5 and gains Ctrl+S. It does not check
// whether another item uses the value, so the caller does that for typed ones. Returns false if
// nothing was changed.
bool TShortcutsForm::AssignShortcut(QTreeWidgetItem* row, int value, bool typed) {
  if (!IsItemRow(row)) return false;
  if (IsReserved(value)) {
    QXMessageDlg("Information",
                 "Shortcut: [" + ShortcutToText(value) + "] is reserved by system. Define another shortcut to assign.",
                 TMsgDlgType::mtInformation, mbOKOnly);
    return false;
  }
  // A dragged value has to be on offer still, while a typed one may lie outside the list.
  if (!typed && AvailableIndex(value) < 0) return false;
  const int old = ToInt(row->text(bcValue));
  RemoveUsed(old);
  const std::string text = EntryText(value);
  if (value != 0 && std::none_of(used_.begin(), used_.end(), [&](const TShortcutEntry& e) { return e.Text == text; }))
    used_.push_back(TShortcutEntry{text, value});
  row->setText(bcShortcut, ToQString(text));
  row->setText(bcValue, QString::number(value));
  // ApplyChanges and SaveChanges skip rows without this mark.
  row->setText(bcChanged, "*");
  if (value != 0)
    if (const int at = AvailableIndex(value); at >= 0) available_.erase(available_.begin() + at);
  // A reserved old value may be added here, but SortAvailable drops it again.
  if (old != 0 && AvailableIndex(old) < 0) available_.push_back(TShortcutEntry{EntryText(old), old});
  SortAvailable();
  FillAvailable();
  return true;
}

bool TShortcutsForm::DropOnItem(QTreeWidgetItem* row) {
  const QTreeWidgetItem* current = shortcuts_->currentItem();
  if (!current || !IsItemRow(row)) return false;
  // The value comes from the list's current row, because the drag carries only a format and no
  // data.
  return AssignShortcut(row, current->data(0, kValueRole).toInt(), false);
}

void TShortcutsForm::SetShortcutClicked() {
  QTreeWidgetItem* row = items_->currentItem();
  if (!IsItemRow(row)) return;
  const int value = hotKey_->HotKey();
  // An empty hot-key field gives "(None)", which used_ never contains, so the button then clears
  // the row's shortcut.
  const std::string text = EntryText(value);
  if (std::any_of(used_.begin(), used_.end(), [&](const TShortcutEntry& e) { return e.Text == text; })) {
    QXMessageDlg("Warning", "Shortcut: [" + text + "] is used by another menu item. Define another shortcut to assign.",
                 TMsgDlgType::mtWarning, mbOKOnly);
    return;
  }
  AssignShortcut(row, value, true);
}

void TShortcutsForm::RemoveShortcut(QTreeWidgetItem* row) {
  if (!IsItemRow(row)) return;
  // The old value and the mark have to be read before the cells are overwritten below.
  const int old = ToInt(row->text(bcValue));
  const bool markedUsed = row->text(bcShortcut).endsWith(kUsedMark);
  // A row marked as used has value 0, so it puts nothing back on offer: the shortcut still belongs
  // to the other item.
  if (old != 0 && AvailableIndex(old) < 0) available_.push_back(TShortcutEntry{EntryText(old), old});
  row->setText(bcShortcut, kNone);
  row->setText(bcValue, "0");
  row->setText(bcChanged, "*");
  if (!markedUsed) RemoveUsed(old);
  SortAvailable();
  FillAvailable();
}

void TShortcutsForm::ShortcutRowSelected() {
  // There may be no current row, for instance while the list is being cleared; the field then
  // keeps its value.
  if (const QTreeWidgetItem* row = shortcuts_->currentItem()) hotKey_->SetHotKey(row->data(0, kValueRole).toInt());
}

void TShortcutsForm::ItemRowSelected() {
  const QTreeWidgetItem* row = items_->currentItem();
  description_->setText(IsItemRow(row) ? row->text(bcDescription) : QString());
}

void TShortcutsForm::ApplyChanges() {
  if (!manager_) return;
  for (int c = 0; c < items_->topLevelItemCount(); ++c) {
    QTreeWidgetItem* category = items_->topLevelItem(c);
    for (int i = 0; i < category->childCount(); ++i) {
      const QTreeWidgetItem* row = category->child(i);
      if (row->text(bcChanged) != "*" || row->text(bcName).isEmpty()) continue;
      // Rows refer to their action by name only, so an action that has gone in the meantime is
      // skipped.
      QAction* item = manager_->FindItem(FromQString(row->text(bcName)));
      if (!IsShortcutItem(item)) continue;
      // Value 0 gives an empty sequence, which removes the action's shortcut.
      item->setShortcut(ShortcutValueToKeySequence(ToInt(row->text(bcValue))));
    }
  }
}

void TShortcutsForm::SaveChanges() {
  if (shortcutFile_.empty()) return;
  TIniFile ini(shortcutFile_);
  for (int c = 0; c < items_->topLevelItemCount(); ++c) {
    QTreeWidgetItem* category = items_->topLevelItem(c);
    for (int i = 0; i < category->childCount(); ++i) {
      const QTreeWidgetItem* row = category->child(i);
      const std::string name = FromQString(row->text(bcName));
      if (name.empty() || row->text(bcChanged) != "*") continue;
      const int value = ToInt(row->text(bcValue));
      // A row changed and then set back to its first value is not written. Clearing a row marked
      // as used is, because its old value is the action's real one and not the 0 it showed.
      if (value == ToInt(row->text(bcOldValue))) continue;
      ini.WriteInteger("Shortcuts", scramble_ ? scramble_(name) : name, value);
    }
  }
}

// OK, Cancel and Esc all end here, as QDialog::reject() calls done(). The rows are the only record
// of the changes, so they are applied and saved before EmptyLists deletes them.
void TShortcutsForm::done(int result) {
  if (result == QDialog::Accepted) {
    // An error must not keep the dialog open, so it is logged and the closing goes on.
    try {
      ApplyChanges();
      SaveChanges();
    } catch (const std::exception& e) {
      // What was applied stays; the file keeps what it had.
      qWarning("shortcuts not saved to %s: %s", shortcutFile_.c_str(), e.what());
    }
  }
  EmptyLists();
  if (!positionFile_.empty()) posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

void TShortcutsForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  // Without a stored position the studio variant is centred each time it is shown, the editor
  // variant only the first time, so that it stays where the user moved it.
  const bool centre = !sectionFound_ && (variant_ == TShortcutsVariant::Studio || !shownOnce_);
  shownOnce_ = true;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  if (centre) move(area.center() - rect().center());
  if (variant_ != TShortcutsVariant::Studio) return;
  QPoint at = pos();
  // Brings a window back that would show less than 30 pixels at the bottom or 50 at the right.
  // With an area 1080 high, y = 1060 gives 1090 and is moved to 980.
  if (area.height() < at.y() + 30) at.setY(area.height() - 100);
  if (area.width() < at.x() + 50) at.setX(area.width() - 100);
  move(at);
}

bool TShortcutsForm::eventFilter(QObject* watched, QEvent* event) {
  const bool fromShortcuts = watched == shortcuts_->viewport();
  const bool fromItems = watched == items_->viewport();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (fromShortcuts || fromItems) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        pressAt_ = mouse->position().toPoint();
        pressedRow_ = fromItems ? items_->itemAt(pressAt_) : nullptr;
        // Category rows cannot be dragged, so a press on one counts as a press on nothing.
        if (fromItems && !IsItemRow(pressedRow_)) pressedRow_ = nullptr;
      }
      // The press is only noted and goes on to the tree, which makes the row under the mouse
      // current; a drag from the shortcut list relies on that.
      break;
    case QEvent::MouseMove:
      if ((fromShortcuts || fromItems) && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Small movements during a click must not start a drag.
        if ((mouse->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) break;
        if (fromItems && !pressedRow_) break;
        if (fromShortcuts && !shortcuts_->currentItem()) break;
        auto* mime = new QMimeData;
        // The format alone tells which list the drag comes from. What is dragged is known from the
        // current row or from pressedRow_.
        mime->setData(fromShortcuts ? kShortcutMime : kBarItemMime, QByteArray());
        auto* drag = new QDrag(watched);
        drag->setMimeData(mime);
        // Runs until the drop, and the drag events below arrive at this filter in the meantime.
        drag->exec(Qt::MoveAction);
        return true;
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      bool accept = false;
      // A shortcut may land only on an item row, and a menu item only on the bin. Other pairs are
      // refused, such as a menu item over its own list.
      if (fromItems && drag->mimeData()->hasFormat(kShortcutMime))
        accept = IsItemRow(items_->itemAt(drag->position().toPoint()));
      else if (watched == bin_ && drag->mimeData()->hasFormat(kBarItemMime))
        accept = pressedRow_ != nullptr;
      if (accept)
        drag->acceptProposedAction();
      else
        drag->ignore();
      // Returning true keeps the tree's own drag handling from changing the answer.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (fromItems && drop->mimeData()->hasFormat(kShortcutMime)) {
        DropOnItem(items_->itemAt(drop->position().toPoint()));
        drop->acceptProposedAction();
      } else if (watched == bin_ && drop->mimeData()->hasFormat(kBarItemMime) && pressedRow_) {
        // The row noted at the press is still valid, since removing a shortcut rebuilds only the
        // list of available ones.
        RemoveShortcut(pressedRow_);
        drop->acceptProposedAction();
      }
      return true;
    }
    default: break;
  }
  return TUnscaledForm::eventFilter(watched, event);
}

}  // namespace qx
