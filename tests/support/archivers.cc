/*
 * Builds the tool's absolute path, so PATH plays no part in finding it, and reduces RunProgram's
 * result to yes or no.
 */
#include "support/archivers.h"

#include "support/run_binary.h"

bool RunArchiver(const TempTree& tree, const std::string& dir, const std::string& tool,
                 const std::vector<std::string>& args) {
  RunOptions options;
  options.WorkingDirectory = tree.Path(dir);
  options.Program = "/usr/bin/" + tool;
  return RunProgram(args, options).ExitCode == 0;
}
