// The registry of the shared value dialogs.
#include "inspector/valuedialogs.h"

#include <QCoreApplication>
#include <array>

namespace qx {

namespace {

struct TSlot {
  TValueDialogMaker Maker;
  std::unique_ptr<TValueDialog> Instance;
};

std::array<TSlot, static_cast<size_t>(TValueDialogKind::Count)>& Slots() {
  static std::array<TSlot, static_cast<size_t>(TValueDialogKind::Count)> table;
  return table;
}

TSlot* SlotOf(TValueDialogKind kind) {
  const auto i = static_cast<size_t>(kind);
  return i < Slots().size() ? &Slots()[i] : nullptr;
}

// The dialogs are widgets: they must go while the application object still
// exists, which a static destructor would not see to.
void HookApplicationEnd() {
  static bool hooked = false;
  if (hooked || !QCoreApplication::instance()) return;
  hooked = true;
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { FreeValueDialogs(); });
}

}  // namespace

namespace detail {

void RegisterValueDialogMaker(TValueDialogKind kind, TValueDialogMaker maker) {
  TSlot* slot = SlotOf(kind);
  if (!slot) return;
  // Moved out first: a dialog's destructor may look at the registry.
  std::unique_ptr<TValueDialog> old = std::move(slot->Instance);
  slot->Maker = std::move(maker);
  old.reset();
}

}  // namespace detail

bool IsValueDialogRegistered(TValueDialogKind kind) {
  const TSlot* slot = SlotOf(kind);
  return slot && slot->Maker;
}

TValueDialog* SharedValueDialog(TValueDialogKind kind) {
  TSlot* slot = SlotOf(kind);
  if (!slot || !slot->Maker) return nullptr;
  if (!slot->Instance) {
    slot->Instance = slot->Maker();
    HookApplicationEnd();
  }
  return slot->Instance.get();
}

TValueDialog* ExistingValueDialog(TValueDialogKind kind) {
  const TSlot* slot = SlotOf(kind);
  return slot ? slot->Instance.get() : nullptr;
}

void FreeValueDialogs() {
  for (TSlot& slot : Slots()) {
    std::unique_ptr<TValueDialog> old = std::move(slot.Instance);
    old.reset();
  }
}

}  // namespace qx
