#include "studio/dialogs/sysoptionsform.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "foundation/colorutils.h"
#include "foundation/format.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/dialogs/ftpasciiform.h"
#include "uikit/possaver.h"

namespace qx {

const TIniSectionRec IniSectionMap[kIniSectionCount] = {
    {"FontName", "IDE", "Font.Name", ""},
    {"FontSize", "IDE", "Font.Size", "8"},
    {"ProjectsPath", "Paths", "Projects", ""},
    {"LibraryPath", "Paths", "Library", ""},
    {"BuildPath", "Paths", "Build", ""},
    {"ServicePort", "Ports", "Service", ""},
    {"ShutdownPort", "Ports", "Shutdown", ""},
    {"DebugPort", "Ports", "Debug", ""},
    {"ConsolePort", "Ports", "Console", ""},
    {"ResolutionRow", "PageProps", "Resolution", "Custom"},
    {"ResWidthRow", "PageProps", "Width", "800"},
    {"ResHeightRow", "PageProps", "Height", "800"},
    {"GridColorRow", "PageProps", "GridColor", "12632256"},
    {"ResMarkerRow", "PageProps", "ResMarker", "12632256"},
    {"ShowGridRow", "PageProps", "ShowGrid", "1"},
    {"ShowResMarkersRow", "PageProps", "ShowResMarkers", "1"},
    {"FtpASCIIRow", "OtherSettings", "ASCIIExtensions", "js;vbs;asp;php;pl;bat;sh;txt;nfo;log;pas;c;h;mak;"},
};

const TResolutionMapRec ResolutionMap[6] = {{"640", "480"},  {"800", "600"},   {"1024", "768"},
                                            {"1152", "864"}, {"1280", "1024"}, {"1600", "1200"}};

namespace {

enum TRole : int {
  roleName = Qt::UserRole,
  roleKind,
  roleMin,
  roleMax,
  roleStep,
  roleMaxLength,
  roleItems,
};

const char* const kPathRows[] = {"ProjectsPath", "LibraryPath", "BuildPath"};

bool IsPathRow(const std::string& name) {
  for (const char* row : kPathRows)
    if (name == row) return true;
  return false;
}

const TIniSectionRec* RecordOf(const std::string& rowName) {
  for (const TIniSectionRec& rec : IniSectionMap)
    if (SameText(rec.RowName, rowName)) return &rec;
  return nullptr;
}

std::string ResolutionText(const TResolutionMapRec& rec) {
  return std::string(rec.Width) + " x " + rec.Height;
}

int ToIntOr(const std::string& text, int fallback) {
  bool ok = false;
  const int v = ToQString(Trim(text)).toInt(&ok);
  return ok ? v : fallback;
}

}  // namespace

// --- the in-place editors --------------------------------------------------------------------------

class TSystemOptionsForm::TDelegate : public QStyledItemDelegate {
public:
  explicit TDelegate(TSystemOptionsForm* form) : QStyledItemDelegate(form), form_(form) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    QTreeWidgetItem* row = rowOf(index);
    if (!row || index.column() != 1) return nullptr;
    const TOptionRowKind kind = KindOf(row);
    const std::string name = NameOf(row);
    if (kind == TOptionRowKind::Pick) {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      combo->addItems(row->data(0, roleItems).toStringList());
      editor_ = combo;
      return combo;
    }
    if (kind == TOptionRowKind::Spin || kind == TOptionRowKind::Path || name == "ResMarkerRow") {
      auto* line = new QLineEdit(parent);
      if (const int length = row->data(0, roleMaxLength).toInt(); length > 0) line->setMaxLength(length);
      if (kind == TOptionRowKind::Spin) line->installEventFilter(const_cast<TDelegate*>(this));
      line->setProperty("row", QString::fromStdString(name));
      editor_ = line;
      return line;
    }
    return nullptr;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      combo->setCurrentText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(text);
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QTreeWidgetItem* row = rowOf(index);
    if (!row) return;
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      text = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      text = line->text();
    if (text == row->text(1)) return;
    form_->EditRow(NameOf(row), FromQString(text));
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QRect r = option.rect;
    if (QTreeWidgetItem* row = rowOf(index);
        row && KindOf(row) != TOptionRowKind::Pick && KindOf(row) != TOptionRowKind::Spin)
      r.setRight(EllipsisButtonRect(option.rect).left() - 1);
    editor->setGeometry(r);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QTreeWidgetItem* row = rowOf(index);
    if (!row) return QStyledItemDelegate::paint(painter, option, index);
    const TOptionRowKind kind = KindOf(row);
    if (kind == TOptionRowKind::Category) {
      painter->save();
      painter->fillRect(option.rect, option.palette.button());
      QFont bold = option.font;
      bold.setBold(true);
      painter->setFont(bold);
      painter->setPen(option.palette.buttonText().color());
      painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, row->text(0));
      painter->restore();
      return;
    }
    if (index.column() == 0) return QStyledItemDelegate::paint(painter, option, index);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = selected ? option.palette.highlight().color() : option.palette.base().color();
    const QColor foreground = selected ? option.palette.highlightedText().color() : option.palette.text().color();
    painter->save();
    struct Restore {
      QPainter* p;
      ~Restore() { p->restore(); }
    } restore{painter};
    painter->setFont(option.font);
    painter->fillRect(option.rect, option.palette.base());
    const std::string text = FromQString(row->text(1));
    switch (kind) {
      case TOptionRowKind::Color:
        // The cell is drawn whole: swatch, "#RRGGBB" and the button face.
        DrawColorSwatchCell(painter, option.rect, ToIntOr(text, 12632256), option.palette.text().color());
        DrawEllipsisButton(painter, option.rect);
        return;
      case TOptionRowKind::Ftp:
      case TOptionRowKind::Path:
        painter->setPen(option.palette.text().color());
        painter->drawText(option.rect.adjusted(2, 0, -option.rect.height() - 2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          row->text(1));
        DrawEllipsisButton(painter, option.rect);
        return;
      case TOptionRowKind::Check: {
        QStyleOptionButton box;
        box.rect = QRect(option.rect.left() + 2, option.rect.top() + (option.rect.height() - 13) / 2, 13, 13);
        box.state = QStyle::State_Enabled | (text == "1" ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
        return;
      }
      default:
        painter->fillRect(option.rect, selected ? background : option.palette.base().color());
        painter->setPen(foreground);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, row->text(1));
    }
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(std::max(s.height(), 20));
    return s;
  }

  // A pending in-place edit reaches its row.
  void Commit() {
    if (QWidget* editor = editor_) {
      emit commitData(editor);
      emit closeEditor(editor);
    }
  }

protected:
  // Up and Down step a spin row's number within its limits.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (line && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        QTreeWidgetItem* row = form_->Row(line->property("row").toString().toStdString());
        if (row) {
          const int step = std::max(1, row->data(0, roleStep).toInt());
          int v = ToIntOr(FromQString(line->text()), row->data(0, roleMin).toInt());
          v += key == Qt::Key_Up ? step : -step;
          const int lo = row->data(0, roleMin).toInt(), hi = row->data(0, roleMax).toInt();
          if (hi > lo) v = std::clamp(v, lo, hi);
          line->setText(QString::number(v));
        }
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

private:
  QTreeWidgetItem* rowOf(const QModelIndex& index) const { return form_->inspector_->itemFromIndex(index); }

  TSystemOptionsForm* form_;
  mutable QPointer<QWidget> editor_;
};

// --- the dialog ------------------------------------------------------------------------------------

TSystemOptionsForm::TSystemOptionsForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("SystemOptionsForm");
  SetHelpContextMarker(this);
  setWindowTitle("Options");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  resize(420, 520);

  inspector_ = new QTreeWidget(this);
  inspector_->setObjectName("dxInspector1");
  inspector_->setColumnCount(2);
  inspector_->setHeaderHidden(true);
  inspector_->setRootIsDecorated(true);
  inspector_->setIndentation(12);
  inspector_->setUniformRowHeights(true);
  inspector_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  inspector_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  inspector_->header()->setStretchLastSection(true);
  inspector_->setColumnWidth(0, 190);
  delegate_ = new TDelegate(this);
  inspector_->setItemDelegate(delegate_);
  inspector_->viewport()->installEventFilter(this);
  inspector_->installEventFilter(this);

  QTreeWidgetItem* font = addCategory("IDE Font");
  addRow(font, "Font Name:", "FontName", TOptionRowKind::Pick);
  addRow(font, "Font Size:", "FontSize", TOptionRowKind::Spin, 7, 14);
  QTreeWidgetItem* paths = addCategory("Paths");
  addRow(paths, "Projects Path:", "ProjectsPath", TOptionRowKind::Path);
  addRow(paths, "Library Path:", "LibraryPath", TOptionRowKind::Path);
  addRow(paths, "Build Path:", "BuildPath", TOptionRowKind::Path);
  QTreeWidgetItem* ports = addCategory("Port Scan Start Values");
  addRow(ports, "Tomcat Service:", "ServicePort", TOptionRowKind::Spin);
  addRow(ports, "Tomcat Shutdown:", "ShutdownPort", TOptionRowKind::Spin);
  addRow(ports, "Java Debug:", "DebugPort", TOptionRowKind::Spin);
  addRow(ports, "Console:", "ConsolePort", TOptionRowKind::Spin);
  QTreeWidgetItem* page = addCategory("Default page properties of new projects",
                                      "These will be the default page properties of new projects");
  QTreeWidgetItem* resolution = addRow(page, "Resolution:", "ResolutionRow", TOptionRowKind::Pick);
  QStringList presets;
  for (const TResolutionMapRec& rec : ResolutionMap) presets << ToQString(ResolutionText(rec));
  presets << "Custom";
  resolution->setData(0, roleItems, presets);
  addRow(page, "Width:", "ResWidthRow", TOptionRowKind::Spin, 5, 2500, 10, 4);
  addRow(page, "Height:", "ResHeightRow", TOptionRowKind::Spin, 5, 32000, 10, 5);
  addRow(page, "Grid width:", "GridWidthRow", TOptionRowKind::Spin, 2, 40, 1, 2);
  addRow(page, "Grid height:", "GridHeightRow", TOptionRowKind::Spin, 2, 40, 1, 2);
  addRow(page, "Snap to grid:", "GridSnapRow", TOptionRowKind::Check);
  addRow(page, "Grid color:", "GridColorRow", TOptionRowKind::Color);
  addRow(page, "Resolution markers color:", "ResMarkerRow", TOptionRowKind::Color);
  addRow(page, "Show grid:", "ShowGridRow", TOptionRowKind::Check);
  addRow(page, "Show resolution markers:", "ShowResMarkersRow", TOptionRowKind::Check);
  QTreeWidgetItem* other = addCategory("Other");
  addRow(other, "Ftp ASCII extensions:", "FtpASCIIRow", TOptionRowKind::Ftp);
  inspector_->expandAll();

  ok_ = new TAmbrelButton(this);
  ok_->setObjectName("OKButton");
  ok_->SetCaption("OK");
  ok_->SetModalResult(mrOk);
  ok_->SetDefault(true);
  ok_->setEnabled(false);
  cancel_ = new TAmbrelButton(this);
  cancel_->setObjectName("CancelButton");
  cancel_->SetCaption("Cancel");
  cancel_->SetModalResult(mrCancel);
  cancel_->SetCancel(true);
  for (TAmbrelButton* b : {ok_, cancel_}) b->setFixedSize(75, 25);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(inspector_, 1);
  layout->addLayout(buttons);

  SelectFolder = [this](const std::string& initialDir, const std::string& title, std::string& folder) {
    return SelectFolderDialog(initialDir, title, folder, this);
  };
  posSaver_ = AttachPositionSaver(this, "Sysoptions", &centreOnShow_);
  Loaded();
}

TSystemOptionsForm::~TSystemOptionsForm() = default;

QTreeWidgetItem* TSystemOptionsForm::addCategory(const char* caption, const char* hint) {
  auto* item = new QTreeWidgetItem(inspector_, QStringList{caption});
  item->setData(0, roleKind, static_cast<int>(TOptionRowKind::Category));
  item->setFirstColumnSpanned(true);
  item->setFlags(Qt::ItemIsEnabled);
  if (hint) item->setToolTip(0, hint);
  return item;
}

QTreeWidgetItem* TSystemOptionsForm::addRow(QTreeWidgetItem* category, const char* caption, const char* name,
                                            TOptionRowKind kind, int minValue, int maxValue, int step, int maxLength) {
  auto* item = new QTreeWidgetItem(category, QStringList{caption, QString()});
  item->setData(0, roleName, QString::fromLatin1(name));
  item->setData(0, roleKind, static_cast<int>(kind));
  item->setData(0, roleMin, minValue);
  item->setData(0, roleMax, maxValue);
  item->setData(0, roleStep, step);
  item->setData(0, roleMaxLength, maxLength);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (kind == TOptionRowKind::Pick || kind == TOptionRowKind::Spin || kind == TOptionRowKind::Path ||
      std::string(name) == "ResMarkerRow")
    flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  return item;
}

QTreeWidgetItem* TSystemOptionsForm::Row(const std::string& name) const {
  for (QTreeWidgetItemIterator it(inspector_); *it; ++it)
    if (SameText(NameOf(*it), name)) return *it;
  return nullptr;
}

TOptionRowKind TSystemOptionsForm::KindOf(const QTreeWidgetItem* row) {
  return static_cast<TOptionRowKind>(row->data(0, roleKind).toInt());
}

std::string TSystemOptionsForm::NameOf(const QTreeWidgetItem* row) {
  return FromQString(row->data(0, roleName).toString());
}

std::string TSystemOptionsForm::RowText(const std::string& name) const {
  const QTreeWidgetItem* row = Row(name);
  return row ? FromQString(row->text(1)) : std::string();
}

void TSystemOptionsForm::SetRowText(const std::string& name, const std::string& text) {
  if (QTreeWidgetItem* row = Row(name)) row->setText(1, ToQString(text));
}

void TSystemOptionsForm::MarkModified() {
  ok_->setEnabled(true);
}

void TSystemOptionsForm::EditRow(const std::string& name, const std::string& text) {
  QTreeWidgetItem* row = Row(name);
  if (!row) return;
  if (name == "ResWidthRow" || name == "ResHeightRow") {
    ResHeightRowValidate(name, text);
    return;
  }
  if (KindOf(row) == TOptionRowKind::Spin &&
      (name == "FontSize" || name == "GridWidthRow" || name == "GridHeightRow")) {
    clampRow(row, text);
  } else {
    row->setText(1, ToQString(text));
  }
  if (name == "ResolutionRow") ResolutionRowChange();
  MarkModified();
}

void TSystemOptionsForm::clampRow(QTreeWidgetItem* row, std::string text) {
  const int lo = row->data(0, roleMin).toInt(), hi = row->data(0, roleMax).toInt();
  // A text that is no number becomes the row's minimum.
  const int v = std::clamp(ToIntOr(text, 0), lo, hi);
  row->setText(1, QString::number(v));
}

void TSystemOptionsForm::RowButtonClick(const std::string& name) {
  QTreeWidgetItem* row = Row(name);
  if (!row) return;
  switch (KindOf(row)) {
    case TOptionRowKind::Path: pathsButtonClick(row); break;
    case TOptionRowKind::Color: colorButtonClick(row); break;
    case TOptionRowKind::Ftp: ftpButtonClick(row); break;
    case TOptionRowKind::Check:
      row->setText(1, row->text(1) == "1" ? "0" : "1");
      MarkModified();
      break;
    default: break;
  }
}

// --- loading ---------------------------------------------------------------------------------------

void TSystemOptionsForm::LoadOptions() {
  loading_ = true;
  const TIniFile ini(GetMainIniPath());
  for (QTreeWidgetItemIterator it(inspector_); *it; ++it) {
    QTreeWidgetItem* row = *it;
    if (KindOf(row) == TOptionRowKind::Category) continue;
    const std::string name = NameOf(row);
    const TIniSectionRec* rec = RecordOf(name);
    if (!rec || !*rec->Section || !*rec->Key) continue;
    std::string value = ini.ReadString(rec->Section, rec->Key, "");
    // A colour the user never chose shows the colour new projects get now.
    if (value.empty() && name == "GridColorRow") value = std::to_string(defaults_.GridColor);
    if (value.empty() && name == "ResMarkerRow") value = std::to_string(defaults_.ResMarker);
    if (value.empty()) value = rec->Default;
    if (IsPathRow(name)) value = ToDisplayPath(value);
    row->setText(1, ToQString(value));
  }
  SetRowText("ResHeightRow", std::to_string(defaults_.ResHeight));
  SetRowText("ResWidthRow", std::to_string(defaults_.ResWidth));
  SetRowText("GridHeightRow", std::to_string(defaults_.GridHeight));
  SetRowText("GridWidthRow", std::to_string(defaults_.GridWidth));
  SetRowText("GridSnapRow", defaults_.Snap ? "1" : "0");
  SetRowText("ShowGridRow", defaults_.ShowGrid ? "1" : "0");
  SetRowText("ShowResMarkersRow", defaults_.ShowResMarkers ? "1" : "0");
  loading_ = false;
}

// --- the resolution ---------------------------------------------------------------------------------

void TSystemOptionsForm::ResolutionRowChange() {
  if (inResolutionChange_ || inSizeValidate_) return;
  inResolutionChange_ = true;
  const std::string text = RowText("ResolutionRow");
  for (const TResolutionMapRec& rec : ResolutionMap)
    if (text == ResolutionText(rec)) {
      SetRowText("ResHeightRow", rec.Height);
      SetRowText("ResWidthRow", rec.Width);
      MarkModified();
      break;
    }
  SetRowText("ResolutionRow", text);
  inResolutionChange_ = false;
}

void TSystemOptionsForm::setResolutionFromSizes() {
  for (const char* name : {"ResWidthRow", "ResHeightRow"}) clampRow(Row(name), RowText(name));
  const std::string width = RowText("ResWidthRow"), height = RowText("ResHeightRow");
  std::string resolution = "Custom";
  for (const TResolutionMapRec& rec : ResolutionMap)
    if (width == rec.Width && height == rec.Height) resolution = ResolutionText(rec);
  inSizeValidate_ = true;
  SetRowText("ResolutionRow", resolution);
  inSizeValidate_ = false;
}

void TSystemOptionsForm::ResHeightRowValidate(const std::string& name, const std::string& text) {
  if (QTreeWidgetItem* row = Row(name)) clampRow(row, text);
  setResolutionFromSizes();
  MarkModified();
}

void TSystemOptionsForm::SyncResolution() {
  setResolutionFromSizes();
}

// --- saving ----------------------------------------------------------------------------------------

void TSystemOptionsForm::SaveOptions() {
  const std::string library = PathStripBackslash(FromDisplayPath(Trim(RowText("LibraryPath"))));
  libraryChanged_ = library != PathStripBackslash(Trim(libraryAtShow_));
  TIniFile ini(GetMainIniPath());
  for (QTreeWidgetItemIterator it(inspector_); *it; ++it) {
    QTreeWidgetItem* row = *it;
    if (KindOf(row) == TOptionRowKind::Category) continue;
    const std::string name = NameOf(row);
    const TIniSectionRec* rec = RecordOf(name);
    if (!rec || !*rec->Section || !*rec->Key) continue;
    std::string text = FromQString(row->text(1));
    if (IsPathRow(name)) text = FromDisplayPath(text);
    // A numbered choice ("2. Minimized") is stored as its number.
    const std::string number = text.substr(0, text.find('.'));
    if (text.find('.') != std::string::npos && !number.empty() &&
        std::string_view("123456789").find(number) != std::string_view::npos)
      text = number;
    ini.WriteString(rec->Section, rec->Key, text);
  }
}

TPageDesign TSystemOptionsForm::TakePageDefaults(const TPageDesign& old) const {
  TPageDesign d = old;
  d.ResHeight = ToIntOr(RowText("ResHeightRow"), old.ResHeight);
  d.ResWidth = ToIntOr(RowText("ResWidthRow"), old.ResWidth);
  d.GridHeight = ToIntOr(RowText("GridHeightRow"), old.GridHeight);
  d.GridWidth = ToIntOr(RowText("GridWidthRow"), old.GridWidth);
  d.GridColor = ToIntOr(RowText("GridColorRow"), 15263976);
  d.ResMarker = ToIntOr(RowText("ResMarkerRow"), 15263976);
  d.Snap = RowText("GridSnapRow") != "0";
  d.ShowGrid = RowText("ShowGridRow") != "0";
  d.ShowResMarkers = RowText("ShowResMarkersRow") != "0";
  return d;
}

// --- the row buttons -------------------------------------------------------------------------------

void TSystemOptionsForm::pathsButtonClick(QTreeWidgetItem* row) {
  std::string caption = FromQString(row->text(0));
  caption = Trim(caption.substr(0, caption.find(':')));
  const std::string title = Format("Select \"%s\" Directory...", caption);
  const std::string typed = FromDisplayPath(Trim(FromQString(row->text(1))));
  const std::string start = !typed.empty() && PathFolderExists(typed) ? typed : std::string();
  std::string folder;
  if (!SelectFolder || !SelectFolder(start, title, folder)) return;
  if (PathStripBackslash(folder) == PathStripBackslash(start)) return;
  row->setText(1, ToQString(ToDisplayPath(folder)));
  MarkModified();
}

void TSystemOptionsForm::colorButtonClick(QTreeWidgetItem* row) {
  if (!CheckSystemResources(10)) return;
  TColor color = ToIntOr(FromQString(row->text(1)), 12632256);
  TPaletteRequest request;
  request.Caller = this;
  if (inspector_->currentItem()) {
    const QRect r = inspector_->visualItemRect(inspector_->currentItem());
    request.At = inspector_->viewport()->mapToGlobal(r.bottomLeft());
  }
  if (!ColorPaletteRunner() || !ColorPaletteRunner()(color, request)) return;
  row->setText(1, QString::number(ColorToRGB(color)));
  MarkModified();
}

void TSystemOptionsForm::ftpButtonClick(QTreeWidgetItem* row) {
  // Made for this use and freed after it.
  auto dialog = std::make_unique<TFtpASCIIForm>(this);
  dialog->SetText(FromQString(row->text(1)));
  if (dialog->exec() == QDialog::Accepted) {
    row->setText(1, ToQString(dialog->GetText()));
    MarkModified();
  }
}

// --- showing and closing ---------------------------------------------------------------------------

void TSystemOptionsForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  Row("FontName")->setData(0, roleItems, QFontDatabase::families());
  SetHoverColor({ok_, cancel_});
  PlaceDialogOnShow(this, &centreOnShow_);
  LoadOptions();
  SyncResolution();
  libraryChanged_ = false;
  libraryAtShow_ = FromDisplayPath(ReadIniString("Paths", "Library", ""));
  inspector_->setFocus();
}

void TSystemOptionsForm::done(int result) {
  if (result == QDialog::Accepted || result == mrOk) {
    delegate_->Commit();
    SaveOptions();
  }
  posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

bool TSystemOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == inspector_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* row = inspector_->itemAt(mouse->pos());
    if (row && mouse->button() == Qt::LeftButton && KindOf(row) != TOptionRowKind::Category) {
      const QRect cell = inspector_->visualRect(inspector_->indexFromItem(row, 1));
      const TOptionRowKind kind = KindOf(row);
      const bool onButton = EllipsisButtonRect(cell).contains(mouse->pos());
      if ((kind == TOptionRowKind::Check && cell.contains(mouse->pos())) ||
          ((kind == TOptionRowKind::Color || kind == TOptionRowKind::Ftp || kind == TOptionRowKind::Path) &&
           onButton)) {
        inspector_->setCurrentItem(row, 1);
        RowButtonClick(NameOf(row));
        return true;
      }
    }
  }
  if (watched == inspector_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    QTreeWidgetItem* row = inspector_->currentItem();
    if (row && KindOf(row) == TOptionRowKind::Check && key->key() == Qt::Key_Space) {
      RowButtonClick(NameOf(row));
      return true;
    }
    // Ctrl+Enter presses a row's "..." as the button would.
    if (row && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() & Qt::ControlModifier) {
      RowButtonClick(NameOf(row));
      return true;
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

}  // namespace qx
