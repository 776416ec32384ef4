#include "uikit/possaver.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QVariant>
#include <QWindow>

#include "foundation/eventlog.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

constexpr const char* kUndockWidth = "UndockWidth";
constexpr const char* kUndockHeight = "UndockHeight";
// Marks a data module whose destruction a saver already watches.
constexpr const char* kModuleHook = "qxPosSaverHook";

bool IsFloatingDock(const QWidget* form) {
  const auto* dock = qobject_cast<const QDockWidget*>(form);
  return dock && dock->isFloating();
}

// The size kept for the next time the form floats.
int KeptUndockSize(const QWidget* form, const char* name, int current) {
  const int kept = form->property(name).toInt();
  return kept > 0 ? kept : current;
}

int UndockSize(const QWidget* form, const char* name, int current) {
  return IsFloatingDock(form) ? current : KeptUndockSize(form, name, current);
}

bool HandleAllocated(const QWidget* form) {
  return form && form->window() && form->window()->windowHandle();
}

// Bounds are the client geometry throughout, so what is written reads back the same.
QRect Bounds(const QWidget* form) {
  return form->geometry();
}

}  // namespace

int UndockWidth(const QWidget* form) {
  return form ? UndockSize(form, kUndockWidth, form->width()) : 0;
}

int UndockHeight(const QWidget* form) {
  return form ? UndockSize(form, kUndockHeight, form->height()) : 0;
}

void SetUndockWidth(QWidget* form, int width) {
  if (!form) return;
  form->setProperty(kUndockWidth, width);
  if (IsFloatingDock(form)) form->resize(width, form->height());
}

void SetUndockHeight(QWidget* form, int height) {
  if (!form) return;
  form->setProperty(kUndockHeight, height);
  if (IsFloatingDock(form)) form->resize(form->width(), height);
}

TEPosSaver::TEPosSaver(QObject* owner) : QObject(owner) {}

TEPosSaver::~TEPosSaver() {
  if (hookedForm_) hookedForm_->removeEventFilter(this);
  if (hookedModule_) hookedModule_->setProperty(kModuleHook, QVariant());
}

QWidget* TEPosSaver::OwningForm() const {
  for (QObject* o = parent(); o; o = o->parent()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && (w->isWindow() || qobject_cast<QDockWidget*>(w))) return w;
  }
  return nullptr;
}

void TEPosSaver::SetFrmLeft(int v) {
  left_ = v;
  if (QWidget* f = OwningForm(); f && left_ >= 0) f->setGeometry(Bounds(f).translated(v - Bounds(f).x(), 0));
}

void TEPosSaver::SetFrmTop(int v) {
  top_ = v;
  if (QWidget* f = OwningForm(); f && left_ >= 0) f->setGeometry(Bounds(f).translated(0, v - Bounds(f).y()));
}

void TEPosSaver::SetFrmWidth(int v) {
  width_ = v;
  if (QWidget* f = OwningForm(); f && left_ >= 0) f->setGeometry(QRect(Bounds(f).topLeft(), QSize(v, f->height())));
}

void TEPosSaver::SetFrmHeight(int v) {
  height_ = v;
  if (QWidget* f = OwningForm(); f && left_ >= 0) f->setGeometry(QRect(Bounds(f).topLeft(), QSize(f->width(), v)));
}

void TEPosSaver::SetFrmState(TWindowState v) {
  state_ = v;
  QWidget* f = OwningForm();
  if (!f) return;
  Qt::WindowStates s = f->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (v == wsMinimized) s |= Qt::WindowMinimized;
  if (v == wsMaximized) s |= Qt::WindowMaximized;
  f->setWindowState(s);
}

void TEPosSaver::SetUndockedWidth(int v) {
  undockedWidth_ = v;
  if (v >= 0) SetUndockWidth(OwningForm(), v);
}

void TEPosSaver::SetUndockedHeight(int v) {
  undockedHeight_ = v;
  if (v >= 0) SetUndockHeight(OwningForm(), v);
}

void TEPosSaver::Loaded() {
  QObject* owner = parent();
  QWidget* form = OwningForm();
  if (owner && !owner->isWidgetType()) {
    // Only the first saver of a module watches it.
    if (!owner->property(kModuleHook).isValid()) {
      owner->setProperty(kModuleHook, true);
      hookedModule_ = owner;
      connect(owner, &QObject::destroyed, this, [this] { SavePosition(); });
    }
  } else if (form) {
    hookedForm_ = form;
    showHooked_ = true;
    form->installEventFilter(this);
    if (auto* dock = qobject_cast<QDockWidget*>(form)) {
      floating_ = dock->isFloating();
      connect(dock, &QDockWidget::topLevelChanged, this, [this, dock](bool floating) {
        floating_ = floating;
        if (floating)
          dock->resize(KeptUndockSize(dock, kUndockWidth, dock->width()),
                       KeptUndockSize(dock, kUndockHeight, dock->height()));
      });
    }
  }
  LoadPosition();
}

bool TEPosSaver::eventFilter(QObject* watched, QEvent* event) {
  if (watched != hookedForm_) return false;
  QWidget* form = hookedForm_;
  switch (event->type()) {
    case QEvent::Close: {
      // The form's own close query decides first; only an allowed close is written.
      static_cast<QObject*>(form)->event(event);
      if (event->isAccepted() && HandleAllocated(form)) SavePosition();
      return true;
    }
    case QEvent::Show:
      if (!showHooked_) return false;
      static_cast<QObject*>(form)->event(event);
      showHooked_ = false;
      LoadDockState();
      return true;
    case QEvent::Resize:
      // A floating dock widget's size is the one it floats with next time; the
      // sizes it passes through while it leaves its dock area do not count.
      if (floating_ && IsFloatingDock(form)) {
        form->setProperty(kUndockWidth, form->width());
        form->setProperty(kUndockHeight, form->height());
      }
      return false;
    default: return false;
  }
}

bool TEPosSaver::hasFile() const {
  return !iniName_.empty() && QFileInfo::exists(ToQString(ToNativePath(iniName_))) && !Trim(iniSection_).empty();
}

void TEPosSaver::LoadPosition() {
  if (!active_) return;
  if (OnLoad) OnLoad(this);
  int left = left_, top = top_, width = width_, height = height_, state = 0;
  bool found = false;
  if (hasFile()) {
    const TIniFile ini(iniName_);
    found = ini.SectionExists(iniSection_);
    left = ini.ReadInteger(iniSection_, "Left", left);
    top = ini.ReadInteger(iniSection_, "Top", top);
    width = ini.ReadInteger(iniSection_, "Width", width);
    height = ini.ReadInteger(iniSection_, "Height", height);
    state = ini.ReadInteger(iniSection_, "State", 0);
  }
  if (!found && OnSectionNotFound) {
    OnSectionNotFound(this);
    return;
  }
  SetFrmLeft(left);
  SetFrmTop(top);
  SetFrmWidth(width);
  SetFrmHeight(height);
  if (state >= wsNormal && state <= wsMaximized) SetFrmState(static_cast<TWindowState>(state));
  if (OnAfterLoad) OnAfterLoad(this);
}

void TEPosSaver::LoadDockState() {
  if (!active_) return;
  int width = undockedWidth_, height = undockedHeight_;
  bool found = false;
  if (hasFile()) {
    const TIniFile ini(iniName_);
    found = ini.SectionExists(iniSection_);
    docked_ = ini.ReadBool(iniSection_, "Docked", false);
    width = ini.ReadInteger(iniSection_, "UndockedWidth", width);
    height = ini.ReadInteger(iniSection_, "UndockedHeight", height);
  }
  if (found && docked_) {
    SetUndockedHeight(height);
    SetUndockedWidth(width);
  }
}

void TEPosSaver::SavePosition() {
  if (!active_) return;
  if (OnSave) OnSave(this);
  QWidget* form = OwningForm();
  if (!Trim(iniName_).empty() && !Trim(iniSection_).empty() && HandleAllocated(form)) {
    try {
      const Qt::WindowStates ws = form->windowState();
      const int state = (ws & Qt::WindowMinimized) ? wsMinimized : (ws & Qt::WindowMaximized) ? wsMaximized : wsNormal;
      docked_ = qobject_cast<QDockWidget*>(form) && !IsFloatingDock(form);
      // A maximised or minimised window saves the bounds it returns to.
      QRect r = Bounds(form);
      if (!docked_) {
        const QRect normal = form->normalGeometry();
        if (normal.isValid()) r = normal;
      }
      TIniFile ini(iniName_);
      ini.WriteInteger(iniSection_, "Left", r.x());
      ini.WriteInteger(iniSection_, "Top", r.y());
      ini.WriteInteger(iniSection_, "Width", r.width());
      ini.WriteInteger(iniSection_, "Height", r.height());
      ini.WriteInteger(iniSection_, "UndockedWidth", UndockWidth(form));
      ini.WriteInteger(iniSection_, "UndockedHeight", UndockHeight(form));
      ini.WriteBool(iniSection_, "Docked", docked_);
      ini.WriteInteger(iniSection_, "State", state);
    } catch (const std::exception& e) {
      // The form still closes; the old file stays whole.
      GetEventHandler()->AddEvent(e.what(), 2);
      return;
    }
  }
  if (OnAfterSave) OnAfterSave(this);
}

}  // namespace qx
