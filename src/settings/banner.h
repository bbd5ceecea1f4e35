// The start-up banner and the verbose settings report (console only).
#pragma once

struct RunState;

// The maker's credit (52 characters) and the two parts of the notice (46
// and 20 characters).
extern const char kBannerCredit[];
extern const char kBannerNotice[];
extern const char kBannerNoticeEnd[];

void ShowBanner(const RunState& run);

// Does nothing unless Verbose is set.
void ShowSettingsReport(const RunState& run);
