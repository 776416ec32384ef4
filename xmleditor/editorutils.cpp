/*
 * Turns file facts, colours and window requests into the forms the editor's windows use, as
 * helpers that can be called independently of each other. File names arrive in the studio's
 * notation and are converted before Qt sees them, and names read back from Qt are converted again.
 * The only state kept here is the application title, which starts with a default and changes only
 * through its setter. The message functions differ only in the kind and caption they pass on.
 */
#include "xmleditor/editorutils.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "foundation/colorutils.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "uikit/possaver.h"
#include "xmleditor/editorsettings.h"

namespace qx {

namespace {

// The packed date and time of the platform's directory entries (local time, 2-second steps).
std::int32_t PackedDateTime(const QDateTime& stamp) {
  const QDateTime local = stamp.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  // The year has seven bits counted from 1980, so 2107 is the last that fits; other years, and an
  // invalid date, give 0.
  if (d.year() < 1980 || d.year() > 2107) return 0;
  // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 22639. From 2044 on the top bit is set and the
  // packed value is negative, so compare stamps for equality, not order.
  const std::uint32_t date = (static_cast<std::uint32_t>(d.year() - 1980) << 9) | (d.month() << 5) | d.day();
  const std::uint32_t time = (t.hour() << 11) | (t.minute() << 5) | (t.second() / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

}  // namespace

bool IsValidExtension(const std::string& text) {
  if (text.empty() || text.find(' ') != std::string::npos) return false;
  // The search starts at the second character, so ".xml" passes and "tar.gz" does not.
  if (text.find('.', 1) != std::string::npos) return false;
  return text.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

TFileStamp FileStampOf(const std::string& fileName) {
  TFileStamp stamp;
  const QFileInfo info(ToQString(ToNativePath(fileName)));
  if (fileName.empty() || !info.exists()) return stamp;
  stamp.Time = PackedDateTime(info.lastModified());
  stamp.Size = info.isDir() ? 0 : info.size();
  std::int32_t attr = 0;
  const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // Read-only means that no write bit is set at all; a file that only its group may write does not
  // count.
  if (!(info.permissions() & writeBits)) attr |= faReadOnly;
  if (info.fileName().startsWith('.')) attr |= faHidden;
  if (info.isDir()) attr |= faDirectory;
  stamp.Attr = attr;
  stamp.Name = FromQString(info.fileName());
  return stamp;
}

TColor ShiftSysColor(int sysColorIndex, int dr, int dg, int db) {
  const TColor rgb = ColorToRGB(SystemColor(static_cast<TSysColorIndex>(sysColorIndex)));
  // Clamping keeps a sum from carrying into the neighbouring channel: 200 + 172 stops at 255, and
  // a negative shift stops at 0.
  auto add = [](int value, int delta) { return std::clamp(value + delta, 0, 255); };
  const int r = add(rgb & 0xFF, dr), g = add((rgb >> 8) & 0xFF, dg), b = add((rgb >> 16) & 0xFF, db);
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

TColor EditorButtonHoverColor() {
  return ShiftSysColor(COLOR_HIGHLIGHT, 172, 153, 104);
}

bool ForceForegroundWindow(QWidget* window) {
  if (!window) return false;
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  if (window->isActiveWindow()) return true;
  window->raise();
  window->activateWindow();
  return window->isActiveWindow();
}

TEPosSaver* AttachPosSaver(QWidget* form, const std::string& section) {
  auto* saver = new TEPosSaver(form);
  // The section is captured by value because the handler outlives this call.
  saver->OnLoad = [section](TEPosSaver* s) {
    s->SetIniName(GetPositionsFileName());
    s->SetIniSection(section);
  };
  saver->OnSave = saver->OnLoad;
  saver->OnSectionNotFound = [form](TEPosSaver*) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      form->move(screen->availableGeometry().center() - form->rect().center());
  };
  saver->Loaded();
  return saver;
}

namespace {
std::string g_applicationTitle = "Quillon Editor";
}

QString ElidedCaption(const QWidget& window, const std::string& caption) {
  // The title bar keeps room for its buttons and the window's icon.
  constexpr int kTitleBarReserve = 160;
  // A window 800 wide leaves 640 for the text; a very narrow one still gets 100.
  const int width = std::max(100, window.width() - kTitleBarReserve);
  return QFontMetrics(QApplication::font()).elidedText(ToQString(caption), Qt::ElideMiddle, width);
}

void ReleaseFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

const std::string& ApplicationTitle() {
  return g_applicationTitle;
}

void SetApplicationTitle(const std::string& title) {
  g_applicationTitle = title;
}

void ShowInformationMessage(const std::string& message) {
  ShowMessage(message, TMsgDlgType::mtInformation, "Information");
}

void ShowErrorMessage(const std::string& message) {
  ShowMessage(message, TMsgDlgType::mtError, "Error");
}

bool ConfirmMessage(const std::string& message) {
  return AskYesNo(message, "Confirm");
}

}  // namespace qx
