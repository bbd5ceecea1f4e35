#include "settings/skip_missing.h"

#include "run/dos_path.h"
#include "settings/config_line.h"
#include "settings/run_settings.h"

namespace {

// The path of a modifier: a drive alone is that drive's root, whatever its
// current directory; anything else is expanded as an AREA directory is and
// loses a trailing backslash unless it is a root.
std::string SkipMissingPath(const std::string& modifier) {
  if (modifier.size() == 2 && modifier[1] == ':') return ProperCase(modifier + "\\");
  std::string path = ExpandPath(modifier);
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  return ProperCase(path);
}

// `path` as the start of the paths below it, ending in one backslash.
std::string AsPrefix(const std::string& path) {
  const std::string upper = UpperText(path);
  return !upper.empty() && upper.back() == '\\' ? upper : upper + "\\";
}

}  // namespace

bool IsSkipMissingModifier(const std::string& modifier) {
  return WithoutTrailingBlanksOrTabs(modifier).find_first_of(" \t*?") == std::string::npos;
}

bool ApplySkipMissing(RunSettings& settings, const std::string& modifier) {
  if (!IsSkipMissingModifier(modifier)) return false;
  const std::string text = WithoutTrailingBlanksOrTabs(modifier);
  settings.SkipMissing = true;
  if (text.empty()) {
    settings.SkipEveryMissing = true;
    return true;
  }
  const std::string path = SkipMissingPath(text);
  for (const std::string& known : settings.SkipMissingUnder)
    if (AsPrefix(known) == AsPrefix(path)) return true;
  settings.SkipMissingUnder.push_back(path);
  return true;
}

std::string BadSkipMissingMessage(const std::string& modifier) {
  return "The SKIPMISSING keyword modifier '" + WithoutTrailingBlanksOrTabs(modifier) +
         "' is not a Drive or Directory.";
}

bool MayBeMissing(const RunSettings& settings, const std::string& directory) {
  if (!settings.SkipMissing) return false;
  if (settings.SkipEveryMissing || settings.SkipMissingUnder.empty()) return true;
  const std::string below = AsPrefix(directory);
  for (const std::string& path : settings.SkipMissingUnder) {
    const std::string prefix = AsPrefix(path);
    if (below.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}
