// The start-up banner and the verbose settings report (console only).
#pragma once

struct RunState;

void ShowBanner(const RunState& run);

// Does nothing unless Verbose is set.
void ShowSettingsReport(const RunState& run);
