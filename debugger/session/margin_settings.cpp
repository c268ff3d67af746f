/*
 * Copies the column switches from the settings into the public fields, and later offers those
 * fields back for writing.
 */
#include "session/margin_settings.h"

void MarginSettings::load(const IniFile &settings) {
  columns.lineNumbers = lineNumbers_.read(settings);
  columns.hitCounts = hitCounts_.read(settings);
}

void MarginSettings::saveChanges(IniFile &settings) {
  lineNumbers_.writeIfChanged(settings, columns.lineNumbers);
  hitCounts_.writeIfChanged(settings, columns.hitCounts);
}
