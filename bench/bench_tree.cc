/*
 * Builds what the timed runs list: areas of files on the disk, a FILES.BBS in each that names its
 * files except the orphans, and the configuration text that points to the areas. MakeArea draws
 * everything from one seeded generator, so adding or moving a draw changes all that follows it.
 * Both area builders write FILES.BBS last, because the bench takes its presence as the sign of a
 * finished area. WildcardLines reads an area already built, and MakeDizArea needs the bytes
 * TemplateZip returns.
 */
#include "bench_tree.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <unordered_set>

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "listing_bench: cannot write " << path << "\n";
    std::exit(1);
  }
}

// A file that cannot be opened gives an empty string, which TemplateZip takes as a failure.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

void SetTime(const fs::path& path, long long time) {
  struct timeval times[2];
  times[0].tv_sec = static_cast<time_t>(time);
  times[0].tv_usec = 0;
  times[1] = times[0];
  utimes(path.c_str(), times);
}

// An empty file of `size` bytes (sparse) dated `time`.
void MakeFile(const fs::path& path, long long size, long long time) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, size) != 0) {
    std::cerr << "listing_bench: cannot create " << path << "\n";
    std::exit(1);
  }
  close(fd);
  // Set last, since creating and sizing the file stamp it with the current time.
  SetTime(path, time);
}

constexpr long long kTenYears = 3653LL * 86400;

struct Upload {
  std::string Name;      // as on the disk
  // Also empty for members 1 to 9 of a set, which the wildcard held by member 0 covers.
  std::string Listed;    // as the Files.Bbs line names it ("" for an orphan)
  long long Time = 0;
  long long Size = 0;
  bool SetStart = false;  // the first of a set of ten, named by one wildcard
};

// ZIP stands three times so that an even draw picks it three times in ten. MakeArea draws with %
// 10, so the list must keep ten entries.
const char* const kExtensions[] = {"ZIP", "ZIP", "ZIP", "ARJ", "LZH", "EXE", "TXT", "GIF", "ARC", "ZOO"};
const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

// Both bounds are included: 4 and 7 give 4 + (0 to 3) characters.
std::string RandomBase(std::mt19937_64& random, int low, int high) {
  const int length = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  std::string base;
  for (int i = 0; i < length; ++i) {
    // Names mostly begin with a letter.
    const std::size_t range = i == 0 ? 26 : sizeof kNameLetters - 1;
    // The first character comes from the 26 letters, later ones from all 38 characters; the
    // terminating null is not counted.
    base += kNameLetters[random() % range];
  }
  return base;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

// One area of `count` files of every shape of 8.3 name, dated over ten
// years before the frozen clock, sizes from 1 KB to a few MB. Its Files.Bbs
// names them in the order of their dates (upload order): every 20th line is
// a comment or a continuation line instead, every 25th an offline name,
// every 100th file begins a set of ten (NAME0.ARJ to NAME9.ARJ, uploaded
// together) named by one wildcard line, one name in seven is in lower case,
// and one file in fifty is left unnamed (an orphan).
void MakeArea(const fs::path& dir, int count, unsigned seed) {
  fs::create_directories(dir);
  std::mt19937_64 random(seed);
  std::unordered_set<std::string> taken;
  std::vector<Upload> uploads;
  uploads.reserve(static_cast<std::size_t>(count));
  // Records the name as well as testing it: true only the first time a name is seen.
  auto fresh = [&taken](const std::string& name) { return taken.insert(name).second; };
  while (static_cast<int>(uploads.size()) < count) {
    Upload upload;
    // The newest possible date is one hour before kNow.
    upload.Time = kNow - 3600 - static_cast<long long>(random() % kTenYears);
    // A set starts when the number of files made is a multiple of 100 and ten more still fit: 500
    // files get sets at 0, 100, 200, 300 and 400.
    if (uploads.size() % 100 == 0 && static_cast<int>(uploads.size()) + 10 <= count) {
      const std::string base = RandomBase(random, 4, 7);
      bool free = true;
      // All ten names are tested before any is recorded, so a clash leaves no partial set; the
      // loop then draws a new base. At most 7 letters leave room for the digit in an 8.3 name.
      for (int d = 0; d < 10 && free; ++d) free = taken.count(base + char('0' + d) + ".ARJ") == 0;
      if (!free) continue;
      for (int d = 0; d < 10; ++d) {
        Upload part = upload;
        part.Name = base + char('0' + d) + ".ARJ";
        fresh(part.Name);
        part.Size = 700000 + static_cast<long long>(random() % 760000);
        part.SetStart = d == 0;
        part.Listed = d == 0 ? base + "?.ARJ" : "";
        uploads.push_back(part);
      }
      continue;
    }
    upload.Name = RandomBase(random, 1, 8) + "." + kExtensions[random() % 10];
    if (!fresh(upload.Name)) continue;
    // Dividing by 1 to 16 makes small files commoner: a draw of 1600000 divided by 8 gives 201000
    // bytes.
    upload.Size = 1000 + static_cast<long long>(random() % 3000000 / (1 + random() % 16));
    // Only the listed name changes case; the file on the disk stays in upper case.
    upload.Listed = random() % 50 == 0 ? "" : random() % 7 == 0 ? Lower(upload.Name) : upload.Name;
    uploads.push_back(upload);
  }
  // Created in the order drawn, which follows neither date nor name.
  for (const Upload& upload : uploads) MakeFile(dir / upload.Name, upload.Size, upload.Time);

  // The members of a set share one date; a stable sort keeps them, and other equal dates, in the
  // order drawn.
  std::stable_sort(uploads.begin(), uploads.end(),
                   [](const Upload& a, const Upload& b) { return a.Time < b.Time; });
  std::string files_bbs;
  files_bbs.reserve(static_cast<std::size_t>(count) * 56);
  files_bbs += "--- Uploads of the last ten years, " + std::to_string(count) + " files ---\r\n";
  long line = 0;
  for (const Upload& upload : uploads) {
    // Unlisted files do not advance `line`, which counts the uploads named, not the lines of text.
    if (upload.Listed.empty()) continue;
    ++line;
    // The extra line goes in ahead of the upload's own: a continuation at 20, a comment at 40, an
    // offline name at 1, 26 and 51. No multiple of 20 leaves 1 when divided by 25, so the two
    // cases never meet.
    if (line % 20 == 0) {
      files_bbs += line % 40 == 0 ? "--- More uploads ---\r\n" : "                              | continued description\r\n";
    } else if (line % 25 == 1) {
      // DAT is not among kExtensions, so this name cannot match a generated file.
      files_bbs += RandomBase(random, 1, 7) + "Q.DAT  No longer on the disk\r\n";
    }
    char size_text[32];
    std::snprintf(size_text, sizeof size_text, "%lld", upload.Size / 1024);
    if (upload.SetStart) {
      files_bbs += upload.Listed + " Ten volumes of a set, " + size_text + " KB each\r\n";
    } else if (line % 7 == 3) {
      files_bbs += upload.Listed + "\tAn upload in a tab-separated line, number " + std::to_string(line) + "\r\n";
    } else {
      files_bbs += upload.Listed + " Upload number " + std::to_string(line) + " of the area, " + size_text + " KB\r\n";
    }
  }
  WriteFile(dir / "FILES.BBS", files_bbs);
}

std::string WildcardLines(const fs::path& dir, int lines) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::size_t dot = name.find('.');
    // At least two characters before the dot and three after it, so the edits below leave a fixed
    // character in each part: AB12.ZIP becomes ?B12.Z?P.
    if (dot != std::string::npos && dot > 1 && name.size() == dot + 4 && name != "FILES.BBS") names.push_back(name);
  }
  // Directory order is not defined; sorting makes the picks depend on the names alone.
  std::sort(names.begin(), names.end());
  std::string text;
  for (int i = 0; i < lines; ++i) {
    char line[64];
    if (i % 2 == 0 && !names.empty()) {
      std::string name = names[(static_cast<std::size_t>(i) * 7919) % names.size()];
      name[0] = '?';
      name[name.size() - 2] = '?';
      std::snprintf(line, sizeof line, "%s Any file of number %d\r\n", name.c_str(), i);
    } else {
      std::snprintf(line, sizeof line, "?Q%04d*.Z?P A name that is not there\r\n", i % 10000);
    }
    text += line;
  }
  return text;
}

std::string TemplateZip(const fs::path& dir) {
  fs::create_directories(dir);
  std::string diz;
  for (int i = 1; i <= 8; ++i) diz += "Line " + std::to_string(i) + " of the uploader's own description\r\n";
  WriteFile(dir / "FILE_ID.DIZ", diz);
  WriteFile(dir / "README.TXT", std::string(4000, 'r'));
  const std::string command = "cd '" + dir.string() + "' && zip -q -9 T.ZIP FILE_ID.DIZ README.TXT";
  const int status = std::system(command.c_str());
  const std::string bytes = ReadWhole(dir / "T.ZIP");
  if (status != 0 || bytes.empty()) {
    std::cerr << "listing_bench: cannot make a ZIP with zip\n";
    std::exit(1);
  }
  return bytes;
}

void MakeDizArea(const fs::path& dir, int count, const std::string& zip) {
  fs::create_directories(dir);
  std::string files_bbs;
  char name[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "D%07d.ZIP", i);
    // Dates cycle through 30 days: file 39 is 9 days and one hour before kNow.
    const long long time = kNow - (i % 30) * 86400 - 3600;
    if (i % 10 == 9) {
      WriteFile(dir / name, zip);
      SetTime(dir / name, time);
      // Skipping the listing line is what makes files 9, 19, 29 and so on orphans.
      continue;
    }
    // Sizes run from 1000 to 1000 + 976 * 37 = 37112 bytes.
    MakeFile(dir / name, 1000 + (i % 977) * 37, time);
    files_bbs += std::string(name) + " Synthetic file number " + std::to_string(i) + " of the area\r\n";
  }
  WriteFile(dir / "FILES.BBS", files_bbs);
}

std::string Config(const std::vector<std::string>& areas, const std::string& more) {
  std::string text =
      "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
      "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
      "FLAGNEW 14\r\n"
      "SHOWORPHAN\r\n"
      "NOSPACECHECK\r\n";
  for (const std::string& area : areas) text += "AREA C:\\FILES\\" + area + "\r\n";
  // `more` is added as it stands, so its lines must bring their own \r\n.
  return text + more;
}
