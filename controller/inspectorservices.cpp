/*
 * Holds one process-wide pointer to the inspector services and hands out a do-nothing fallback
 * while it is null.
 */
#include "controller/inspectorservices.h"

namespace qx {

namespace {
TInspectorServices* installed = nullptr;
}

// The pointer is stored as it is, so the object must stay alive until another one or nullptr is
// installed.
void SetInspectorServices(TInspectorServices* services) {
  installed = services;
}

TInspectorServices& InspectorServices() {
  static TInspectorServices none;
  return installed ? *installed : none;
}

}  // namespace qx
