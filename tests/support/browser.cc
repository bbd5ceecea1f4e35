/*
 * Runs Chromium once per call, either to dump a page's DOM or to write a picture of it. Both entry
 * points start from the common switches, add those of their own mode and put the page's address
 * last. RunChromium then starts the browser through RunProgram and copies the exit code and both
 * output streams into a BrowserRun.
 */
#include "support/browser.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "support/run_binary.h"

namespace {

// The switches that keep a headless Chromium quiet and to itself: no GPU,
// no network of its own, no first-run screens, its own profile. The sandbox
// cannot start as root, and only then is it left out.
std::vector<std::string> ChromiumSwitches(const std::string& profile_dir) {
  std::vector<std::string> args = {"--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile_dir};
  if (geteuid() == 0) args.push_back("--no-sandbox");
  return args;
}

BrowserRun RunChromium(const std::string& chromium, std::vector<std::string> args,
                       const std::string& profile_dir) {
  RunOptions options;
  options.Program = chromium;
  // RunProgram passes on only a small environment of its own without HOME, so the browser gets the
  // profile folder as its home too.
  options.Env["HOME"] = profile_dir;
  const RunResult result = RunProgram(args, options);
  BrowserRun run;
  run.ExitCode = result.ExitCode;
  run.Dom = result.Output;
  run.Errors = result.Errors;
  return run;
}

}  // namespace

BrowserRun LoadInChromium(const std::string& chromium, const std::string& page_path,
                          const std::string& profile_dir, const std::string& fragment) {
  std::vector<std::string> args = ChromiumSwitches(profile_dir);
  // Lets up to 10 seconds of page timers pass in virtual time, without waiting that long on the
  // clock.
  args.push_back("--virtual-time-budget=10000");
  args.push_back("--dump-dom");
  args.push_back("file://" + page_path + fragment);
  return RunChromium(chromium, args, profile_dir);
}

BrowserRun ScreenshotInChromium(const std::string& chromium, const std::string& page_path,
                                const std::string& profile_dir, const std::string& png_path, int width,
                                int height) {
  std::vector<std::string> args = ChromiumSwitches(profile_dir);
  args.push_back("--hide-scrollbars");
  args.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
  // The picture goes to this file; Dom receives only what the browser prints to standard output.
  args.push_back("--screenshot=" + png_path);
  args.push_back("file://" + page_path);
  return RunChromium(chromium, args, profile_dir);
}
