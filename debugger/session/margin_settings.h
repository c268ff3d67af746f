// MarginSettings: which columns the table window's margin shows beside
// its breakpoint strip, kept in the settings section "Settings" (keys
// "LineNumbers", on unless set to 0, and "HitCounts", off unless set to 1)
// and written back at exit only where a value changed.
#pragma once

#include "platform/on_off_setting.h"

class IniFile;

struct MarginColumns {
  bool lineNumbers = true;
  bool hitCounts = false;
};

class MarginSettings {
public:
  void load(const IniFile &settings);
  // Writes each value that differs from what was read.
  void saveChanges(IniFile &settings);

  MarginColumns columns;

private:
  OnOffSetting lineNumbers_{"LineNumbers", MarginColumns{}.lineNumbers};
  OnOffSetting hitCounts_{"HitCounts", MarginColumns{}.hitCounts};
};
