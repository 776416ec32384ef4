/*
 * Holds one shared object each for the drop position and the installed services, created at the
 * first call, and two flags that start as false.
 */
#include "pagemodel/insertionservices.h"

#include <utility>

namespace qx {

namespace {

TInsertionServices& Services() {
  static TInsertionServices services;
  return services;
}

bool lookupMode = false;
bool undoRequested = false;

}  // namespace

TDropPosition& DropPosition() {
  static TDropPosition position;
  return position;
}

void SetInsertionServices(TInsertionServices services) {
  // Replaces the whole set; installing a default-built one removes the editor.
  Services() = std::move(services);
}

const TInsertionServices& InsertionServices() {
  return Services();
}

bool InsertionLookupMode() {
  return lookupMode;
}

void SetInsertionLookupMode(bool on) {
  lookupMode = on;
}

bool UndoRequested() {
  return undoRequested;
}

void SetUndoRequested(bool on) {
  undoRequested = on;
}

}  // namespace qx
