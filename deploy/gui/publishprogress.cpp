#include "deploy/gui/publishprogress.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/uiservices.h"
#include "pagemodel/project.h"
#include "uikit/possaver.h"
#include "uikit/standardcontrols.h"

namespace qx {

namespace {

constexpr int kDesignHeight = 492;

QIcon StateIcon(int state) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (state) {
    case psChecked:
    case psUnchecked:
      p.setPen(QPen(Qt::darkGray, 1));
      p.setBrush(Qt::white);
      p.drawRect(2, 2, 11, 11);
      if (state == psChecked) {
        p.setPen(QPen(QColor(0, 110, 0), 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
      }
      break;
    case psDelete:
      p.setPen(QPen(QColor(190, 0, 0), 2));
      p.drawLine(3, 3, 12, 12);
      p.drawLine(12, 3, 3, 12);
      break;
    case psRoot:
      p.setPen(Qt::darkGray);
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(1, 4, 13, 9);
      break;
    default:
      p.setPen(Qt::black);
      p.setBrush(QColor(250, 210, 0));
      p.drawEllipse(2, 2, 11, 11);
      p.drawText(QRect(2, 2, 11, 11), Qt::AlignCenter, "!");
      break;
  }
  return QIcon(pm);
}

}  // namespace

TProgressDlg::TProgressDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ProgressDlg");
  // F1 looks the name up among the studio's help topics.
  setProperty("HelpContext", 1);
  setWindowTitle("Publishing ....");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
  setMinimumSize(460, 238);
  resize(620, kDesignHeight);

  auto* top = new QWidget(this);
  auto* grid = new QGridLayout(top);
  steps_ = new TAmbrelItemTracker(top);
  steps_->SetAutoSize(true);
  conStat_ = new QLabel(top);
  conStat_->setObjectName("ConStatPanel");
  grid->addWidget(steps_, 0, 0, 5, 1);
  grid->addWidget(conStat_, 5, 0);
  srcText_ = new QLabel(top);
  targetText_ = new QLabel(top);
  progress1_ = new TAmbrelProgress(top);
  progress2_ = new TAmbrelProgress(top);
  filePos_ = new QLabel(top);
  totalPos_ = new QLabel(top);
  percText1_ = new QLabel(top);
  percText2_ = new QLabel(top);
  progress1_->setMinimumHeight(16);
  progress2_->setMinimumHeight(16);
  grid->addWidget(new QLabel("Source:", top), 0, 1);
  grid->addWidget(srcText_, 0, 2, 1, 3);
  grid->addWidget(new QLabel("Target:", top), 1, 1);
  grid->addWidget(targetText_, 1, 2, 1, 3);
  grid->addWidget(new QLabel("Current:", top), 2, 1);
  grid->addWidget(progress1_, 2, 2);
  grid->addWidget(filePos_, 2, 3);
  grid->addWidget(percText1_, 2, 4);
  grid->addWidget(new QLabel("Total:", top), 3, 1);
  grid->addWidget(progress2_, 3, 2);
  grid->addWidget(totalPos_, 3, 3);
  grid->addWidget(percText2_, 3, 4);
  grid->setColumnStretch(2, 1);
  connect(progress1_, &TAmbrelProgress::OnPositionChange, this,
          [this] { filePos_->setText(QString::number(progress1_->Percentage()) + "%"); });
  connect(progress2_, &TAmbrelProgress::OnPositionChange, this,
          [this] { totalPos_->setText(QString::number(progress2_->Percentage()) + "%"); });

  abortBtn_ = new TAmbrelButton(top);
  abortBtn_->SetCaption("Abort");
  finishBtn_ = new TAmbrelButton(top);
  finishBtn_->SetCaption("Start");
  cancelBtn_ = new TAmbrelButton(top);
  cancelBtn_->SetCaption("Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(abortBtn_);
  buttons->addWidget(finishBtn_);
  buttons->addWidget(cancelBtn_);
  grid->addLayout(buttons, 4, 1, 1, 4);

  pages_ = new QStackedWidget(this);
  tree_ = new QTreeWidget(pages_);
  tree_->setObjectName("filetree");
  tree_->setColumnCount(6);
  tree_->setHeaderLabels({"File Name", "File Type", "Size", "Type", "Status", ""});
  const int widths[] = {327, 113, 101, 133, 110};
  for (int i = 0; i < 5; ++i) tree_->setColumnWidth(i, widths[i]);
  tree_->setColumnHidden(pcType, true);
  tree_->setIconSize(QSize(16, 16));
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->header()->setSectionsMovable(true);
  // No column may be dropped at position 4.
  connect(tree_->header(), &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
    if (newVisual != 4 || oldVisual == 4) return;
    const QSignalBlocker quiet(tree_->header());
    tree_->header()->moveSection(newVisual, oldVisual);
  });
  tree_->header()->setSortIndicator(pcSize, Qt::AscendingOrder);
  tree_->header()->setSortIndicatorShown(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->viewport()->installEventFilter(this);
  tree_->installEventFilter(this);
  log_ = new QTextEdit(pages_);
  log_->setObjectName("LogView");
  log_->setReadOnly(true);
  auto* wait = new QLabel("Please Wait...", pages_);
  wait->setAlignment(Qt::AlignCenter);
  pages_->addWidget(tree_);
  pages_->addWidget(log_);
  pages_->addWidget(wait);

  tabs_ = new QTabBar(this);
  tabs_->addTab("Tree View");
  tabs_->addTab("List View");
  totals_ = new QLabel(this);
  totals_->setObjectName("LTotalFiles");
  totals_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(tabs_);
  bottom->addStretch();
  bottom->addWidget(totals_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(pages_, 1);
  layout->addLayout(bottom);

  popup_ = new QMenu(this);
  publishQxExec_ = popup_->addAction("Publish Quillon AF");
  publishQxExec_->setCheckable(true);
  popup_->addSeparator();
  check_ = popup_->addAction("Check Selection");
  uncheck_ = popup_->addAction("Uncheck Selection");
  selectAll_ = popup_->addAction("Check All");
  deleteFromServer_ = popup_->addAction("Delete");
  undelete_ = popup_->addAction("Undelete");
  resetList_ = popup_->addAction("Reset List");
  connect(publishQxExec_, &QAction::triggered, this, [this] {
    if (OnRefresh) OnRefresh();
  });
  connect(check_, &QAction::triggered, this, &TProgressDlg::CheckSelection);
  connect(uncheck_, &QAction::triggered, this, &TProgressDlg::UncheckSelection);
  connect(selectAll_, &QAction::triggered, this, &TProgressDlg::CheckAll);
  connect(deleteFromServer_, &QAction::triggered, this, &TProgressDlg::DeleteSelection);
  connect(undelete_, &QAction::triggered, this, &TProgressDlg::UndeleteSelection);
  connect(resetList_, &QAction::triggered, this, [this] {
    if (EditingAllowed() && OnResetList) OnResetList();
  });
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!started_ && !finished_) popup_->popup(tree_->viewport()->mapToGlobal(pos));
  });

  connect(abortBtn_, &QPushButton::clicked, this, [this] {
    if (OnAbort) OnAbort();
  });
  connect(finishBtn_, &QPushButton::clicked, this, &TProgressDlg::FinishBtnClick);
  connect(cancelBtn_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(tabs_, &QTabBar::currentChanged, this, &TProgressDlg::SelectViewTab);

  // FormCreate: nothing shown yet, Start offered.
  abortBtn_->setVisible(false);
  finishBtn_->setVisible(true);
  publishQxExec_->setChecked(true);

  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TProgressDlg::TimerFired);
  timer_->start(100);

  posSaver_ = new TEPosSaver(this);
  posSaver_->OnLoad = [](TEPosSaver* s) {
    s->SetIniName(GetPositionsIniPath());
    s->SetIniSection("PublishProgress");
  };
  posSaver_->OnSave = posSaver_->OnLoad;
  posSaver_->Loaded();
}

TProgressDlg::~TProgressDlg() = default;

void TProgressDlg::SetIncludeFramework(bool on) {
  publishQxExec_->setChecked(on);
}

bool TProgressDlg::IncludeFrameworkButton() const {
  return publishQxExec_->isChecked();
}

void TProgressDlg::showEvent(QShowEvent* e) {
  popup_->setFont(font());
  for (TAmbrelButton* b : {abortBtn_, finishBtn_, cancelBtn_}) b->SetMouseEnterColor(GetButtonHoverColor());
  QDialog::showEvent(e);
}

void TProgressDlg::changeEvent(QEvent* e) {
  // Minimising the dialog takes the whole application down with it.
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && parentWidget())
    parentWidget()->window()->showMinimized();
  QDialog::changeEvent(e);
}

void TProgressDlg::closeEvent(QCloseEvent* e) {
  if (!finished_ && OnAbort) OnAbort();
  QDialog::closeEvent(e);
}

void TProgressDlg::done(int result) {
  if (!finished_ && OnAbort) OnAbort();
  posSaver_->SavePosition();
  QDialog::done(result);
}

constexpr const char* kNothingToPublish =
    "Nothing will be published: no file of the list is ticked.\r\r"
    "A file is ticked when it has changed since it was last published, to this target or another one. "
    "To publish files again, tick them (right click on the list: \"Check All\" or \"Check Selection\") "
    "and click Start.";

void TProgressDlg::FinishBtnClick() {
  if (!started_ && !finished_) {
    // The list decides what is copied; an empty choice is said, not run silently.
    if (run_ && !run_->HasWork()) {
      ShowMessage(kNothingToPublish, TMsgDlgType::mtInformation);
      if (!auto_) return;
    }
    started_ = true;
    abortBtn_->setVisible(true);
    finishBtn_->setVisible(false);
    cancelBtn_->setVisible(false);
    finishBtn_->SetCaption("Close");
    popup_->setEnabled(false);
    if (OnStart) OnStart();
    return;
  }
  done(QDialog::Accepted);
}

void TProgressDlg::TimerFired() {
  timer_->stop();
  if (closeRequested_)
    done(QDialog::Accepted);
  else if (auto_)
    FinishBtnClick();
}

void TProgressDlg::RequestAutoClose(int milliseconds) {
  closeRequested_ = true;
  timer_->start(milliseconds);
}

void TProgressDlg::Finished() {
  abortBtn_->setVisible(false);
  finishBtn_->setVisible(true);
  // Only a run that went ahead leaves a package behind to publish into.
  const bool ran = started_;
  started_ = false;
  finished_ = true;
  if (ran && package_ && config_) {
    const TPathOrganizer& po = PathOrganizer();
    config_->SetSubValue("local-publish-dir", PathAppendBackslash(config_->GetSubValue("CD-print-dir")) +
                                                  po.GetTomcatDirName() + "\\webapps\\" +
                                                  config_->GetApplicationName());
    config_->SetSubValue("publish-type", "local");
  }
}

// --- the view of the run ----------------------------------------------------------------------

void TProgressDlg::SetSteps(const std::vector<std::string>& steps) {
  QStringList items;
  for (const std::string& s : steps) items << ToQString(s);
  steps_->SetItems(items);
  steps_->SetItemIndex(-1);
  // Every step reads whole, also the current one in its own style.
  QFont active = steps_->font();
  ApplyFontStyles(active, steps_->ActiveFontStyle());
  int widest = 0;
  for (const QString& item : items)
    widest = std::max(
        {widest, QFontMetrics(steps_->font()).horizontalAdvance(item), QFontMetrics(active).horizontalAdvance(item)});
  steps_->setMinimumWidth(steps_->Bullet().BulletSize() + steps_->Indent() + widest + 4);
}

void TProgressDlg::SelectStep(int index) {
  steps_->SetItemIndex(index);
}

void TProgressDlg::BeginListRebuild() {
  pageBeforeWait_ = pages_->currentIndex();
  pages_->setCurrentIndex(2);
}

void TProgressDlg::EndListRebuild() {
  Render();
  pages_->setCurrentIndex(pageBeforeWait_ == 2 ? 0 : pageBeforeWait_);
}

void TProgressDlg::ListStatesChanged() {
  for (auto it = items_.begin(); it != items_.end(); ++it) UpdateItem(*it.key(), it.value());
}

void TProgressDlg::SetTypeColumnVisible(bool visible) {
  tree_->setColumnHidden(pcType, !visible);
}

void TProgressDlg::SetTotalsText(const std::string& text) {
  totals_->setText(ToQString(text));
}

void TProgressDlg::ShowProgress(const TPublishProgress& p) {
  if (!p.Caption.empty()) setWindowTitle(ToQString(p.Caption));
  const QFontMetrics fm(srcText_->font());
  srcText_->setText(
      fm.elidedText(ToQString(ToDisplayPath(p.Source)), Qt::ElideMiddle, std::max(100, srcText_->width())));
  targetText_->setText(
      fm.elidedText(ToQString(ToDisplayPath(p.Target)), Qt::ElideMiddle, std::max(100, targetText_->width())));
  progress1_->SetPercentage(p.FilePercent);
  progress2_->SetPercentage(p.TotalPercent);
  percText1_->setText(ToQString(p.FileText));
  percText2_->setText(ToQString(p.TotalText));
}

void TProgressDlg::SetConnectionText(const std::string& text) {
  conStat_->setText(ToQString(text));
}

void TProgressDlg::ShowCloseButton(const std::string& caption) {
  abortBtn_->setVisible(false);
  finishBtn_->SetCaption(ToQString(caption));
  finishBtn_->setVisible(true);
}

void TProgressDlg::AddErrorLine(const std::string& text) {
  if (errorCount_ == 0) {
    tabs_->addTab("Errors");
    resize(width(), std::max(height(), kDesignHeight));
    tabs_->setCurrentIndex(tabs_->count() - 1);
  }
  ++errorCount_;
  log_->append(ToQString(text));
  log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

void TProgressDlg::ShowErrorBox(const std::string& text) {
  ShowMessage(text, TMsgDlgType::mtError);
}

void TProgressDlg::HideOtherViewTab(bool treeLayout) {
  for (int i = 0; i < tabs_->count(); ++i) {
    const QString t = tabs_->tabText(i);
    if ((treeLayout && t == "List View") || (!treeLayout && t == "Tree View")) tabs_->setTabVisible(i, false);
  }
}

void TProgressDlg::SelectViewTab(int index) {
  if (tabs_->currentIndex() != index) {
    tabs_->setCurrentIndex(index);  // comes back here through currentChanged
    return;
  }
  const QString text = tabs_->tabText(index);
  if (text == "Errors") {
    pages_->setCurrentIndex(1);
    return;
  }
  pages_->setCurrentIndex(0);
  if (finished_ || started_) return;
  const bool tree = text == "Tree View";
  if (tree == treeLayout_) return;
  treeLayout_ = tree;
  if (OnViewChange) OnViewChange();
}

// --- rendering the list ---------------------------------------------------------------------------

void TProgressDlg::Render() {
  tree_->clear();
  items_.clear();
  if (!run_ || !run_->Root()) return;
  auto* root = new QTreeWidgetItem(tree_);
  RenderNode(*run_->Root(), root);
  root->setExpanded(true);
}

void TProgressDlg::RenderNode(const TPublishNode& node, QTreeWidgetItem* item) {
  items_.insert(&node, item);
  UpdateItem(node, item);
  for (auto& c : node.Children) RenderNode(*c, new QTreeWidgetItem(item));
}

void TProgressDlg::UpdateItem(const TPublishNode& node, QTreeWidgetItem* item) {
  item->setText(pcName, ToQString(ToDisplayPath(node.FileName)));
  item->setText(pcFileType, ToQString(node.FileType));
  item->setText(pcSize, ToQString(node.Size));
  item->setText(pcType, ToQString(node.Type));
  item->setText(pcStatus, ToQString(node.Status));
  item->setIcon(pcName, StateIcon(node.State));
  item->setData(pcName, Qt::UserRole, node.State);
}

TPublishNode* TProgressDlg::NodeOfItem(QTreeWidgetItem* item) const {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (it.value() == item) return const_cast<TPublishNode*>(it.key());
  return nullptr;
}

void TProgressDlg::Resort() {
  if (!run_ || !autoSort_) {
    ListStatesChanged();
    return;
  }
  SortPublishTree(*run_->Root(), pcSize, true);
  // Keep the open folders open.
  QSet<const TPublishNode*> open;
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (it.value()->isExpanded()) open.insert(it.key());
  Render();
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (open.contains(it.key())) it.value()->setExpanded(true);
}

// --- checking -------------------------------------------------------------------------------------

bool TProgressDlg::EditingAllowed() const {
  return run_ && !package_ && !started_ && !finished_;
}

TPublishTotalsHooks TProgressDlg::Hooks() const {
  return run_ ? run_->TotalsHooks() : TPublishTotalsHooks{};
}

std::vector<TPublishNode*> TProgressDlg::SelectedNodes() const {
  std::vector<TPublishNode*> nodes;
  for (QTreeWidgetItem* item : tree_->selectedItems())
    if (TPublishNode* n = NodeOfItem(item)) nodes.push_back(n);
  return nodes;
}

bool TProgressDlg::ClickCheckImage(QTreeWidgetItem* item) {
  if (!EditingAllowed() || !item) return false;
  TPublishNode* node = NodeOfItem(item);
  if (!node || !TogglePublishNode(*node, treeLayout_, Hooks())) return false;
  Resort();
  return true;
}

void TProgressDlg::CheckSelection() {
  if (!EditingAllowed()) return;
  for (TPublishNode* n : SelectedNodes()) CheckPublishNode(*n, Hooks());
  ListStatesChanged();
}

void TProgressDlg::UncheckSelection() {
  if (!EditingAllowed()) return;
  for (TPublishNode* n : SelectedNodes()) UncheckPublishNode(*n, Hooks());
  ListStatesChanged();
}

void TProgressDlg::CheckAll() {
  if (!EditingAllowed()) return;
  for (auto& c : run_->Root()->Children) CheckPublishNode(*c, Hooks());
  ListStatesChanged();
}

void TProgressDlg::DeleteSelection() {
  if (!EditingAllowed()) return;
  for (TPublishNode* n : SelectedNodes()) MarkPublishNodeForDeletion(*n, Hooks());
  ListStatesChanged();
}

void TProgressDlg::UndeleteSelection() {
  if (!EditingAllowed()) return;
  for (TPublishNode* n : SelectedNodes()) UnmarkPublishNodeDeletion(*n);
  ListStatesChanged();
}

bool TProgressDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* item = tree_->itemAt(me->pos());
    if (me->button() == Qt::LeftButton && item) {
      // The state image sits at the start of the name cell.
      const QRect r = tree_->visualItemRect(item);
      const int iconLeft = r.left();
      if (me->pos().x() >= iconLeft && me->pos().x() < iconLeft + tree_->iconSize().width() + 6) ClickCheckImage(item);
    }
  } else if (watched == tree_ && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Space && !package_) {
      const auto nodes = SelectedNodes();
      if (!nodes.empty()) {
        if (nodes.front()->State == psChecked)
          UncheckSelection();
        else if (nodes.front()->State == psUnchecked)
          CheckSelection();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qx
