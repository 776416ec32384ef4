#pragma once
// The throw-away tree of the open dialog and picture chooser tests:
// P/site1 (images, sub, a.txt, logo.js) and P/site10 (a.txt) as the project,
// a library with cpn, tpl and sys, a projects folder, and files elsewhere in
// src; the project folder is P.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/tests/guitestutil.h"
#include "foundation/pathorganizer.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/dialogs/opendialogs.h"

namespace qx::test {

template <class F>
bool Pump(F done, int limitMs = 5000) {
  QDeadlineTimer deadline(limitMs);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Public, so that tables of cases can drive it.
template <class Form>
class DialogTreeTest : public ::testing::Test {
public:
  void SetUp() override {
    for (const char* f : {"P/site1/images", "P/site1/sub", "P/site10", "lib/cpn/buttons", "lib/tpl", "lib/sys", "prjs",
                          "src", "home/Documents"})
      ASSERT_TRUE(QDir().mkpath(user.Native(f)));
    Write("P/site1/a.txt", "a");
    Write("P/site1/logo.js", "js");
    Write("P/site10/a.txt", "ten");
    Write("src/x.txt", "new x");
    Write("src/y.txt", "new y");
    ASSERT_TRUE(WriteIniString("Paths", "Library", S("lib")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", S("prjs")));
    SetPathOrganizer(nullptr);
    PathOrganizer().SetProjectDir(S("P") + "\\");
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    TOpenDialogForm::SetChooseFilesHook({});
  }
  void TearDown() override {
    dialog.reset();
    TOpenDialogForm::SetChooseFilesHook({});
    SetPathOrganizer(nullptr);
  }

  std::string S(const char* rel) const { return user.Studio(rel); }
  void Write(const char* rel, const QByteArray& data) {
    QFile f(user.Native(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  QByteArray Read(const char* rel) const {
    QFile f(user.Native(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  bool Exists(const char* rel) const { return QFileInfo::exists(user.Native(rel)); }

  // The dialog on the "Site and Library" places with site1, as the runner opens it.
  Form* Dialog() {
    if (!dialog) {
      dialog = std::make_unique<Form>();
      dialog->SetSiteFolder("site1");
      dialog->SelectGroupByKind(8);
    }
    return dialog.get();
  }
  // Shows the dialog modally; Inside runs in it, and the dialog is cancelled
  // afterwards unless it closed.
  bool Run(std::function<void(Form*)> inside) {
    Form* d = Dialog();
    WhenModal([d, inside](QWidget*) {
      inside(d);
      if (d->isVisible()) d->reject();
    });
    return d->Execute();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : Recorder().Calls) out.push_back(c.caption + ": " + c.message);
    return out;
  }

  TempUser user;
  std::unique_ptr<Form> dialog;
};

}  // namespace qx::test
