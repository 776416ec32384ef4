#include "studio/dialogs/dialogcommon.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/colorutils.h"
#include "foundation/eventlog.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/dialogsupport.h"
#include "uikit/htmlcolordialog.h"
#include "uikit/possaver.h"

namespace qx {

void RunLogged(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
  }
}

void SetHelpContextMarker(QWidget* dialog) {
  dialog->setProperty(kHelpContextProperty, 1);
}

TEPosSaver* AttachPositionSaver(QWidget* dialog, const std::string& section, bool* sectionMissing) {
  auto* saver = new TEPosSaver(dialog);
  saver->OnLoad = [section](TEPosSaver* s) {
    s->SetIniName(GetPositionsIniPath());
    s->SetIniSection(section);
  };
  saver->OnSave = saver->OnLoad;
  if (sectionMissing) saver->OnSectionNotFound = [sectionMissing](TEPosSaver*) { *sectionMissing = true; };
  saver->Loaded();
  return saver;
}

void PlaceDialogOnShow(QWidget* dialog, bool* centre) {
  const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  if (centre && *centre) {
    *centre = false;
    dialog->move(area.center() - QPoint(dialog->frameGeometry().width() / 2, dialog->frameGeometry().height() / 2));
  }
  QPoint at = dialog->pos();
  if (area.height() < at.y() + 30) at.setY(area.height() - 100);
  if (area.width() < at.x() + 50) at.setX(area.width() - 100);
  if (at != dialog->pos()) dialog->move(at);
}

TAmbrelButton* MakeSettingsButton(QWidget* parent, const char* name, const char* caption, int modalResult) {
  // The value dialogs' button, raised and a size larger.
  TAmbrelButton* b = MakeDialogButton(parent, name, caption, modalResult);
  b->SetFlat(false);
  b->setFixedSize(75, 25);
  return b;
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* hint, int standardIcon) {
  auto* b = new QToolButton(parent);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIcon(parent->style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)));
  b->setFixedSize(24, 24);
  return b;
}

void SetHoverColor(std::initializer_list<TAmbrelButton*> buttons) {
  for (TAmbrelButton* b : buttons)
    if (b) b->SetMouseEnterColor(GetButtonHoverColor());
}

// --- the list keys -------------------------------------------------------------------------------

TListDialogKeys::TListDialogKeys(QTreeWidget* list) : QObject(list) {
  list->installEventFilter(this);
  connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (DoubleClick)
      DoubleClick();
    else if (Edit)
      Edit();
  });
}

bool TListDialogKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  std::function<void()>* run = nullptr;
  if (mods == Qt::NoModifier) {
    if (key->key() == Qt::Key_Insert) run = &Add;
    if (key->key() == Qt::Key_Space) run = &Edit;
  } else if (mods == Qt::ControlModifier) {
    switch (key->key()) {
      case Qt::Key_Home: run = &MoveTop; break;
      case Qt::Key_End: run = &MoveEnd; break;
      case Qt::Key_Up: run = &MoveUp; break;
      case Qt::Key_Down: run = &MoveDown; break;
      case Qt::Key_Delete: run = &Remove; break;
      default: break;
    }
  }
  if (!run) return QObject::eventFilter(watched, event);
  if (*run) (*run)();
  return true;
}

// --- colour cells --------------------------------------------------------------------------------

void DrawColorSwatchCell(QPainter* painter, const QRect& cell, TColor color, const QColor& foreground) {
  painter->save();
  const QRect swatch(cell.left() + 1, cell.top() + 1, 20, cell.height() - 2);
  painter->fillRect(swatch, ColorToQColor(color));
  painter->setPen(Qt::black);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(swatch.adjusted(0, 0, -1, -1));
  painter->setPen(foreground);
  painter->drawText(QRect(swatch.right() + 3, cell.top(), cell.right() - swatch.right() - 2, cell.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, ToQString(ColorToHexText(color)));
  painter->restore();
}

QRect EllipsisButtonRect(const QRect& cell) {
  return QRect(cell.right() - cell.height() + 1, cell.top(), cell.height(), cell.height());
}

void DrawEllipsisButton(QPainter* painter, const QRect& cell) {
  QStyleOptionButton option;
  option.rect = EllipsisButtonRect(cell);
  option.text = "...";
  option.state = QStyle::State_Enabled | QStyle::State_Raised;
  QApplication::style()->drawControl(QStyle::CE_PushButton, &option, painter);
}

// --- programs ------------------------------------------------------------------------------------

bool ChooseExecutableFile(QWidget* owner, const std::string& initialDir, std::string& file) {
  static const std::string kFilter = "Executable files (*)|*";
  const std::string key = RecentLocationKey("Open", kFilter);
  const std::string start = GetRecentLocation(key, initialDir);
  QFileDialog dialog(owner ? owner : QApplication::activeWindow());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setWindowTitle("Open");
  dialog.setNameFilter("Executable files (*)");
  dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
  if (!start.empty()) dialog.setDirectory(ToQString(ToNativePath(start)));
  FitFileDialogColumns(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file = FromNativePath(FromQString(dialog.selectedFiles().front()));
  SaveRecentLocation(key, ExtractFilePath(file));
  return true;
}

std::string ProgramOfCommandLine(const std::string& application) {
  std::string text = Trim(application);
  if (!text.empty() && text[0] == '"') text = TrimLeft(text.substr(1));
  return text.substr(0, text.find('"'));
}

bool ChooseProgramFor(const std::string& application,
                      const std::function<bool(const std::string& initialDir, std::string& file)>& choose,
                      std::string& chosen) {
  const std::string program = FromDisplayPath(ProgramOfCommandLine(application));
  const std::string folder = program.empty() ? std::string() : ExtractFilePath(program);
  return choose && choose(PathFolderExists(folder) ? folder : std::string(), chosen);
}

// --- the palette ---------------------------------------------------------------------------------

namespace {

// The value dialogs' palette, with its custom list shown or hidden as asked.
bool RunProgramPalette(TColor& color, const TPaletteRequest& request) {
  ColorPaletteForm()->SetCustomColorsVisible(request.CustomColorsVisible);
  const bool ok = ExecuteColorPalette(color, false, false, request.At.value_or(QPoint()), request.Caller);
  ColorPaletteForm()->SetCustomColorsVisible(true);
  return ok;
}

}  // namespace

TColorPaletteRunner& ColorPaletteRunner() {
  static TColorPaletteRunner runner = RunProgramPalette;
  return runner;
}

}  // namespace qx
