#pragma once
// The publish command: one run of a deployment configuration inside its
// modal progress dialog, then the WAR of a local publish when it is asked for.

class QWidget;

namespace qx {

class TDepConfig;

// List is not used. Auto starts the run by itself and closes the dialog after
// a successful run. Every failure is reported to the user.
void PublishDeployment(TDepConfig* config, void* list = nullptr, bool autoMode = false, QWidget* owner = nullptr);

}  // namespace qx
