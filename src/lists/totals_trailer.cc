#include "lists/totals_trailer.h"

#include "run/run_state.h"

void WriteAreaTotals(RunState&) {}
void WriteListTrailer(RunState&, ListKind) {}
std::string ZeroPadded(std::int64_t value, int) { return std::to_string(value); }
