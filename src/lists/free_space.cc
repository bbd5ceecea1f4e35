#include "lists/free_space.h"

#include "run/run_state.h"

void CheckFreeSpace(RunState&) {}
