// SKIPMISSING: which area directories may be missing tonight. The plain
// keyword lets every area be missing; with a drive or directory after it,
// only the areas on that drive or below that directory.
#pragma once

#include <string>

struct RunSettings;

// A modifier that is empty or one DOS path (no blank, TAB or wildcard in
// it; trailing blanks are no part of it).
bool IsSkipMissingModifier(const std::string& modifier);

// Takes one SKIPMISSING line's modifier (upper-cased by the reader). An
// empty one lets every area be missing; a drive or directory adds its path
// (once). False, and nothing changed, for a modifier that is no DOS path.
bool ApplySkipMissing(RunSettings& settings, const std::string& modifier);

// The console line of a SKIPMISSING modifier that is no DOS path.
std::string BadSkipMissingMessage(const std::string& modifier);

// True when a missing area directory (expanded, without a trailing
// backslash) is to be listed as empty: every area may be missing, or it is
// one of the SKIPMISSING paths or lies below one, whatever the case.
bool MayBeMissing(const RunSettings& settings, const std::string& directory);
