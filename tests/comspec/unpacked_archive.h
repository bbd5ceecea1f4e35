// Looking into an archive with the host archiver's own tools: what a caller
// who unpacks it gets, and what its listing shows.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "comspec/interpreter_command.h"
#include "support/run_binary.h"
#include "support/temp_tree.h"

// The host path of a program on PATH ("" when there is none).
inline std::string ToolPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return "";
}

inline RunResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                         const std::string& working_directory = "") {
  RunOptions options;
  options.Program = ToolPath(tool);
  options.WorkingDirectory = working_directory;
  if (options.Program.empty()) return RunResult{127, "", tool + " is not installed"};
  return RunProgram(args, options);
}

// Every file the archive unpacks to (paths relative to the directory it is
// unpacked in, "/" between components) with its bytes.
inline std::map<std::string, std::string> UnpackedArchive(HostArchiver archiver,
                                                          const std::string& archive) {
  TempTree into;
  RunResult result;
  switch (archiver) {
    case HostArchiver::Zip: result = RunTool("unzip", {"-q", archive}, into.Root()); break;
    case HostArchiver::Lha: result = RunTool("lha", {"x", archive}, into.Root()); break;
    case HostArchiver::Arc: result = RunTool("arc", {"x", archive}, into.Root()); break;
  }
  std::map<std::string, std::string> files;
  if (result.ExitCode != 0) {
    files["(unpacking failed)"] = result.Output + result.Errors;
    return files;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(into.Root())) {
    if (entry.is_directory()) continue;
    const std::string relative = std::filesystem::relative(entry.path(), into.Root()).string();
    files[relative] = ReadHostFile(entry.path().string());
  }
  return files;
}

namespace unpacked_archive_detail {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::stringstream in(line);
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

}  // namespace unpacked_archive_detail

// The member names the archiver's listing shows (unzip -l, lha l, arc l).
inline std::vector<std::string> ArchiveMembers(HostArchiver archiver, const std::string& archive) {
  using namespace unpacked_archive_detail;
  std::vector<std::string> members;
  RunResult result;
  switch (archiver) {
    case HostArchiver::Zip: result = RunTool("unzip", {"-l", archive}); break;
    case HostArchiver::Lha: result = RunTool("lha", {"l", archive}); break;
    case HostArchiver::Arc: result = RunTool("arc", {"l", archive}); break;
  }
  if (result.ExitCode != 0) return {"(listing failed) " + result.Output + result.Errors};
  // unzip and lha: the rows between the two dashed rules, name last;
  // arc: the rows after the "====" rule up to the totals rule, name first.
  const char* rule = archiver == HostArchiver::Arc ? "====" : "----";
  bool inside = false;
  for (const std::string& line : Lines(result.Output)) {
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty()) continue;
    if (tokens[0].rfind(rule, 0) == 0) {
      if (inside) break;
      inside = true;
      continue;
    }
    if (inside) members.push_back(archiver == HostArchiver::Arc ? tokens.front() : tokens.back());
  }
  return members;
}
