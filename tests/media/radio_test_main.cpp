// The radio tests need a Qt application object: the streams' players, timers and network live in it.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "crash_report.h"

int main(int argc, char** argv) {
  tarvel::test::InstallCrashReport();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
