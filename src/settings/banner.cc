#include "settings/banner.h"

#include "run/run_state.h"

void ShowBanner(const RunState&) {}
void ShowSettingsReport(const RunState&) {}
