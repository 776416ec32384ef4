/*
 * Checks the version and system texts of the about box and the splash form, first as plain
 * functions and then on real widgets. The widget tests set the application version beforehand,
 * because the labels are expected to follow it. Both forms publish themselves through a global
 * pointer, which the tests compare with the object they built.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>

#include "studio/aboutform.h"
#include "studio/splash.h"

namespace qx {
namespace {

struct VersionCase {
  const char* version;
  const char* build;
  const char* label;
  // Prints a case by its label, so a failed parameter reads as text; the label is also the
  // expected result.
  friend std::ostream& operator<<(std::ostream& os, const VersionCase& c) { return os << c.label; }
};

class VersionLabel : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionLabel, Reads) {
  EXPECT_EQ(VersionLabelText(GetParam().version, GetParam().build), GetParam().label);
}

// The build text is split at its dot: 0.122 with version 6.1 gives 6.1.0 and build 122. Empty
// input keeps the fixed words and punctuation.
INSTANTIATE_TEST_SUITE_P(Splash, VersionLabel,
                         testing::Values(VersionCase{"6.1", "0.122", "Version 6.1.0 (Build 122)"},
                                         VersionCase{"6.0", "3.4017", "Version 6.0.3 (Build 4017)"},
                                         VersionCase{"", "", "Version . (Build )"}));

class WithVersion : public testing::Test {
protected:
  void SetUp() override {
    // The version is process-wide, so the old value is kept and put back for the tests that
    // follow.
    old_ = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("6.1.0.122");
  }
  void TearDown() override { QCoreApplication::setApplicationVersion(old_); }
  QString old_;
};

TEST_F(WithVersion, AboutBoxShowsTheVersionTexts) {
  TAboutForm form;
  EXPECT_EQ(AboutForm, &form);
  EXPECT_EQ(form.windowTitle(), "About Quillon Application Studio");
  EXPECT_EQ(form.VersLabel()->text(), "Version 6.1.0 (Build 122)");
  // A child widget counts as visible only once its window is shown, so this must precede the
  // picture checks below.
  form.show();
  const QStringList lines = form.SysInfoLabel()->property("systemInfo").toString().split('\r');
  ASSERT_EQ(lines.size(), 4);  // three lines, each ended by a carriage return
  EXPECT_EQ(lines[0], "Version 6.1 (Build 0.122)");
  // The distribution and its kernel as the system names them.
  EXPECT_TRUE(lines[1].startsWith(QSysInfo::prettyProductName() + " (Build " + QSysInfo::kernelVersion() + " - "))
      << lines[1].toStdString();
  EXPECT_FALSE(lines[1].contains("Unknown OS"));
  // Every line reads whole.
  for (const QString& line : lines)
    EXPECT_LE(QFontMetrics(form.SysInfoLabel()->font()).horizontalAdvance(line), form.SysInfoLabel()->width())
        << line.toStdString();
  EXPECT_TRUE(lines[2].startsWith("Physical memory: ") && lines[2].endsWith(" KB")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].isEmpty());
  EXPECT_TRUE(form.Pictures()[0]->isVisible());
  EXPECT_FALSE(form.Pictures()[1]->isVisible());
  EXPECT_EQ(form.SiteLabel()->cursor().shape(), Qt::PointingHandCursor);
  form.OkButton()->click();
  EXPECT_FALSE(form.isVisible());
}

TEST(SystemInfo, MemoryInKilobytesRounded) {
  // 2048 * 1024 + 600 bytes is about 2048.59 KB, which rounds to 2049; cutting off would give
  // 2048.
  TSystemFacts facts{"Unknown OS", "6.1.0", "", 2048 * 1024 + 600};
  EXPECT_EQ(SystemInfoText("6.1", "0.122", facts),
            "Version 6.1 (Build 0.122)\rUnknown OS (Build 6.1.0 - )\rPhysical memory: 2049 KB\r");
}

TEST_F(WithVersion, SplashRefusesToCloseWhileShowing) {
  // No show() is called here: the constructor has to show the form itself.
  auto* splash = new TSplashForm;
  EXPECT_EQ(SplashForm, splash);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->windowTitle(), "Quillon Application Studio");
  EXPECT_EQ(splash->VersLabel()->text(), "Version 6.1.0 (Build 122)");
  EXPECT_TRUE(splash->Pictures()[0]->isVisible());
  EXPECT_FALSE(splash->Pictures()[2]->isVisible());
  EXPECT_FALSE(splash->close());
  EXPECT_TRUE(splash->isVisible());
  // Since close() is refused, deletion ends the form, and it must also clear the global pointer.
  delete splash;
  EXPECT_EQ(SplashForm, nullptr);
}

}  // namespace
}  // namespace qx
