#pragma once
// A main window as the table tests make it: a program directory of its own, a club state, and options
// without sound, music or flights (waited sounds would hold every step for their length). The options
// stay the window's: a test changes them and calls w.OptionsChanged(), as the options dialog does.
#include <memory>

#include "app/main_window.h"
#include "table/picture_source.h"
#include "tests/app/program_dir_fixture.h"

namespace tarvel {

inline Options QuietOptions() {
  Options o;
  o.SoundOn = false;
  o.MusicOn = false;
  o.FlyCards = false;
  return o;
}

struct TestWindow {
  explicit TestWindow(Options o = QuietOptions())
      : options(std::move(o)), w(options, club, dir.path, std::make_unique<DrawnPictures>()) {}

  Options options;
  ProgramDirFixture dir;
  ClubState club;
  MainWindow w;
};

}  // namespace tarvel
