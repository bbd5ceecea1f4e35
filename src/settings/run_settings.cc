/*
 * Resets by assigning a default RunSettings over the whole struct, with six fields copied out
 * before and put back after. A new field is therefore reset unless it is added to both steps.
 */
#include "settings/run_settings.h"

void ResetScheduleSettings(RunSettings& settings) {
  const RunSettings defaults;
  const Text<2> flag_new_text = settings.FlagNewText;
  const PathText config_file = settings.ConfigFile;
  const Text<12> schedule_tag = settings.ScheduleTag;
  const PathText com_spec = settings.ComSpec;
  const Text<4> version_text = settings.VersionText;
  const Text<7> version_suffix = settings.VersionSuffix;
  settings = defaults;
  settings.FlagNewText = flag_new_text;
  settings.ConfigFile = config_file;
  settings.ScheduleTag = schedule_tag;
  settings.ComSpec = com_spec;
  settings.VersionText = version_text;
  settings.VersionSuffix = version_suffix;
}
