#pragma once
// The tool-window base moved to foundation/gui so that the value dialogs can
// derive from it; this keeps the old include working.
#include "foundation/gui/rollupform.h"
