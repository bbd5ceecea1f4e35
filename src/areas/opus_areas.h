// The Opus area files: the System.Bbs check and the scan of System1.Bbs to
// System99.Bbs that fills the area table under SYSTEMBBS.
#pragma once

struct RunState;

// Gives SystemBbsPath its trailing backslash; fatal when SystemBbsPath +
// "System.Bbs" cannot be opened.
void CheckSystemBbs(RunState& run);

// Replaces the area table by the areas of the Opus area files in
// SystemBbsPath (as CheckSystemBbs left it). The descriptions of the
// entries they replace stay.
void ReadOpusAreas(RunState& run);
