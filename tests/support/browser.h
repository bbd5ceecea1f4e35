// Loading a page in headless Chromium (Debian's chromium) and checking one
// with tidy, for the tests of the web page.
#pragma once

#include <string>

struct BrowserRun {
  int ExitCode = -1;
  std::string Dom;     // the document as Chromium serialised it after loading
  std::string Errors;  // Chromium's standard error
};

// Loads the page file in headless Chromium with a fresh profile in
// `profile_dir`, lets its timers run (virtual time) and dumps the DOM. The
// address gets `fragment` ("#new", say) after the path.
BrowserRun LoadInChromium(const std::string& chromium, const std::string& page_path,
                          const std::string& profile_dir, const std::string& fragment = "");

// Takes a screenshot of the page, `width` by `height` pixels, as a PNG.
BrowserRun ScreenshotInChromium(const std::string& chromium, const std::string& page_path,
                                const std::string& profile_dir, const std::string& png_path, int width,
                                int height);
