/*
 * Keeps the state of a build run as plain data: a tree of log rows, a step list, a caption, a
 * progress value and lap times. Changes to rows and captions are stored first and then announced
 * through RowAdded, RowChanged or StateChanged, so an override reads the new values. Execute
 * starts the run through RunCallback, and the run is expected to report back into the same object.
 * SaveLog flattens the tree into text at the end. A maker installed with SetBuildProgressFactory
 * decides which object CreateBuildProgress hands out.
 */
#include "deploy/buildrunprogress.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <algorithm>

#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// The function-local static is built on first use, so a factory can be installed even during
// static initialisation of another source file.
TBuildProgressFactory& Factory() {
  static TBuildProgressFactory factory;
  return factory;
}

// Data-source pages appear under their own extension.
std::string ShownText(const std::string& text) {
  // The closing quote is part of the tail, so only text that ends with the quoted name is changed:
  // "Page 'list_qxdp.qxpa'" becomes "Page 'list.qxdp'".
  static const std::string tail = "_qxdp.qxpa'";
  if (EndsWithText(text, tail)) return text.substr(0, text.size() - tail.size()) + ".qxdp'";
  return text;
}

// Pads one-character codes for the log: "5" becomes "05", while "-1" already has two characters
// and stays.
std::string TwoPlaces(const std::string& text) {
  return text.size() == 1 ? "0" + text : text;
}

// The pointers are borrowed from the tree and dangle once ClearRows has run.
void Collect(const std::vector<std::unique_ptr<TBuildRow>>& rows, std::vector<const TBuildRow*>& out) {
  for (const auto& row : rows) {
    out.push_back(row.get());
    Collect(row->Children, out);
  }
}

}  // namespace

// Header and end rows share code "0"; in the saved log only their image numbers, 0 and 2, tell
// them apart.
std::string BuildRowKindCode(int kind) {
  switch (kind) {
    case brHeader:
    case brEnd: return "0";
    case brStage: return "1";
    case brDetail: return "2";
    case brQueuedPage: return "5";
    case brCompilingPage: return "6";
    case brCompiledPage: return "7";
    case brError: return "-1";
    case brWarning: return "-2";
    case brNotice: return "-3";
    default: return "2";
  }
}

int BuildRowImage(int kind) {
  switch (kind) {
    case brHeader: return 0;
    case brStage: return 1;
    case brEnd: return 2;
    default: return -1;
  }
}

// Minutes are not carried into hours, so long runs simply show more minutes. For example 125042 ms
// gives 2 minutes, 125 % 60 = 5 seconds and 42 ms: "02:05:042".
std::string FormatBuildTime(qint64 msecs) {
  if (msecs < 0) msecs = 0;
  const qint64 minutes = msecs / 60000;
  const qint64 seconds = (msecs / 1000) % 60;
  const qint64 millis = msecs % 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%03lld", static_cast<long long>(minutes),
                static_cast<long long>(seconds), static_cast<long long>(millis));
  return text;
}

TBuildProgress::TBuildProgress() {
  lap_.start();
}

TBuildProgress::~TBuildProgress() = default;

bool TBuildProgress::Execute() {
  if (RunCallback) RunCallback();
  return false;
}

TBuildRow* TBuildProgress::AddRow(const std::string& text, int kind, TBuildRow* currentPageRow) {
  auto row = std::make_unique<TBuildRow>();
  row->Text = ShownText(text);
  row->KindCode = BuildRowKindCode(kind);
  row->Image = BuildRowImage(kind);
  // Taken before the move empties the unique_ptr. Rows live on the heap, so this address stays
  // valid while the vectors grow.
  TBuildRow* added = row.get();
  // A queued page goes to the top level even while another page is compiling; otherwise it would
  // nest under that page.
  const bool topLevel = kind == brQueuedPage || !currentPageRow;
  if (topLevel) {
    rows_.push_back(std::move(row));
  } else {
    row->Parent = currentPageRow;
    currentPageRow->Children.push_back(std::move(row));
  }
  RowAdded(added);
  return added;
}

// Image keeps the value AddRow gave it, and a duration passed with a kind other than
// brCompiledPage is ignored.
void TBuildProgress::UpdateRow(TBuildRow* row, const std::string& text, int kind, const std::string& duration) {
  if (!row) return;
  row->Text = ShownText(text);
  row->KindCode = BuildRowKindCode(kind);
  if (kind == brCompiledPage) row->Duration = duration;
  RowChanged(row);
}

void TBuildProgress::SetRowOutcome(TBuildRow* row, TBuildOutcome outcome) {
  if (!row) return;
  row->Outcome = outcome;
  RowChanged(row);
}

std::vector<const TBuildRow*> TBuildProgress::AllRows() const {
  std::vector<const TBuildRow*> out;
  Collect(rows_, out);
  return out;
}

// A detail row "Copy" is written as "-1:02:Copy", a stage row "Copy" as "01:01:Copy". With no rows
// the call succeeds without touching the file.
bool TBuildProgress::SaveLog(const std::string& file) const {
  if (rows_.empty()) return true;
  std::string text;
  for (const TBuildRow* row : AllRows())
    text += TwoPlaces(std::to_string(row->Image)) + ":" + TwoPlaces(row->KindCode) + ":" + row->Text + "\r\n";
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed write
  // leaves the previous log in place.
  QSaveFile out(ToQString(ToNativePath(file)));
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

// Destroys the whole tree, so row pointers handed out earlier must not be used afterwards. Times,
// page counts and the done flag are kept.
void TBuildProgress::ClearRows() {
  rows_.clear();
  StateChanged();
}

// Step indexes depend on the flags: "Compile Pages" is 1 when init is set and 0 when it is not, so
// SetStep must be given an index that matches this list. The done flag is not reset here;
// ResetDone does that.
void TBuildProgress::PrepareSteps(bool fullBuild, bool init, bool compile, bool copy, bool links) {
  if (!fullBuild)
    buildType_ = "[ Build ]";
  else if (init)
    buildType_ = "[ Web Application Init + Full Build ]";
  else
    buildType_ = "[ Full Build ]";
  caption_ = "Building " + TitlePrefix();
  steps_.clear();
  if (init) steps_.push_back("Initialize Web Application");
  if (compile) steps_.push_back("Compile Pages");
  if (copy) steps_.push_back("Copy Files");
  if (links) steps_.push_back("Check Broken Links");
  steps_.push_back("Finish");
  step_ = -1;
  StateChanged();
}

void TBuildProgress::SetStep(int index) {
  step_ = index;
  StateChanged();
}

// Empty without a current project, in which case captions start with their separator. Without a
// Configuration the part after the slash is empty.
std::string TBuildProgress::TitlePrefix() const {
  TProject* project = CurrentProject();
  if (!project) return {};
  return Format("%s / %s", project->GetProjectName(), Configuration ? Configuration->GetCaption() : std::string());
}

void TBuildProgress::SetStepCaption(const std::string& text) {
  caption_ = TitlePrefix() + " - " + text;
  StateChanged();
}

void TBuildProgress::ShowWarning(const std::string& text) {
  caption_ = TitlePrefix() + " - " + (text.empty() ? std::string("Warning!") : text);
  StateChanged();
}

void TBuildProgress::ShowError(const std::string& message) {
  caption_ = TitlePrefix() + " - " + "Error!" + " - " + message;
  done_ = true;
  StateChanged();
}

void TBuildProgress::ShowAborted() {
  caption_ = TitlePrefix() + "- " + "Aborted by user";
  done_ = true;
  StateChanged();
}

void TBuildProgress::ShowFinished(bool fullBuild) {
  caption_ = TitlePrefix() + (fullBuild ? " - Full Build finished" : " - Build finished");
  done_ = true;
  StateChanged();
}

void TBuildProgress::ShowBatchEnd() {
  StateChanged();
}

void TBuildProgress::SetProgress(int percent) {
  progress_ = std::clamp(percent, 0, 100);
  StateChanged();
}

void TBuildProgress::SetSourceLabel(const std::string& text) {
  sourceLabel_ = text;
  StateChanged();
}

// restart returns the elapsed time and begins the next lap in one call, so no time is lost between
// laps. TotalTime sums finished laps only: after laps of 1500 and 500 ms it gives "00:02:000",
// whatever has passed since.
std::string TBuildProgress::LapTime() {
  const qint64 d = lap_.restart();
  total_ += d;
  return FormatBuildTime(d);
}

std::string TBuildProgress::TotalTime() const {
  return FormatBuildTime(total_);
}

void TBuildProgress::ProcessMessages() {
  // Event handlers run inside this call, so object state may have changed when it returns. Without
  // an application object there is no event queue to serve.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void SetBuildProgressFactory(TBuildProgressFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<TBuildProgress> CreateBuildProgress() {
  // A factory that returns null falls through to the core object, so callers get an object either
  // way.
  if (Factory())
    if (auto made = Factory()()) return made;
  return std::make_unique<TBuildProgress>();
}

}  // namespace qx
