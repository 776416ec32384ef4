#pragma once
// Everything a program installs so that it can build: the page compiler (its
// services, element walk, emitters, links and images), the build engine's
// records, copy list and rows, the run's support (runtime template,
// sysinfo.xml, page cache, script compaction), the server configuration of a
// build target and the image thumbnailer. The programs call it once at
// start-up; the tests of the whole build road call it in their place.

namespace qx {

void InstallBuildSubsystem();

}  // namespace qx
