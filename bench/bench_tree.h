// The bench's synthetic BBS, made the way real ones are: file names of all
// shapes, dates spread over ten years, and each Files.Bbs in the order the
// sysop added the uploads (by date), not the directory's or the names'.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The run's frozen clock (1 June 1994, 12:00 UTC): the new-file flags do
// not depend on the day the bench runs.
constexpr long long kNow = 770472000;

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadWhole(const std::filesystem::path& path);

// One area of `count` files (see bench_tree.cc for what its Files.Bbs
// holds); `seed` makes it the same on every build.
void MakeArea(const std::filesystem::path& dir, int count, unsigned seed);

// `lines` wildcard lines that begin with "?": half of them name one file of
// the area each, half name none.
std::string WildcardLines(const std::filesystem::path& dir, int lines);

// One real ZIP (deflated) holding a FILE_ID.DIZ of eight lines and a text,
// made with zip in `dir`; its bytes.
std::string TemplateZip(const std::filesystem::path& dir);

// An area of `count` files of which every tenth is an orphan copy of the
// ZIP; the others are named in Files.Bbs with a description.
void MakeDizArea(const std::filesystem::path& dir, int count, const std::string& zip);

// A configuration listing `areas` (folders of C:\FILES\), both lists, with
// FLAGNEW 14 and SHOWORPHAN, and `more` lines after it.
std::string Config(const std::vector<std::string>& areas, const std::string& more = "");
