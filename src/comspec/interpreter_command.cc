/*
 * Turns the interpreter's words into an ArchiveRequest by comparing them with a fixed table of
 * archiver commands. The parser takes off "/c" and a trailing ">Nul", turns away two archivers by
 * name, and then needs the word count, the verbs and both paths to fit the program's table entry.
 * The request is filled in only after every check has passed, so a false return leaves it
 * untouched and sets only *message.
 */
#include "comspec/interpreter_command.h"

#include <cstddef>

#include "platform/letters.h"

namespace {

// One DOS archiver command: its program, the verb words that stand between
// the program and the archive (upper-cased), and the host archiver.
struct Shape {
  const char* Program;
  std::vector<std::string> Verb;
  HostArchiver Archiver;
};

// Built on the first call and shared afterwards. Program and verb text must be upper case, since
// the words are upper-cased before comparing, and each program may appear once, because the parser
// stops at the first entry with its name.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"PKZIP", {"-A", "-EX"}, HostArchiver::Zip},
      {"LHARC", {"A", "/M"}, HostArchiver::Lha},
      {"ARC", {"A"}, HostArchiver::Arc},
      {"ARCA", {}, HostArchiver::Arc},
      {"PAK", {"A"}, HostArchiver::Arc},
      {"PKARC", {"A"}, HostArchiver::Arc},
      {"PKPAK", {"A"}, HostArchiver::Arc},
  };
  return shapes;
}

// A path a DOS archiver would read as a wildcard names no one file.
bool HasWildcard(const std::string& path) {
  return path.find_first_of("*?") != std::string::npos;
}

// The words with one blank between each two.
std::string JoinedWords(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i > 0 ? " " : "") + words[i];
  return text;
}

}  // namespace

std::string HostProgramName(HostArchiver archiver) {
  switch (archiver) {
    case HostArchiver::Zip: return "zip";
    case HostArchiver::Lha: return "lha";
    case HostArchiver::Arc: return "arc";
  }
  return "";
}

std::string HostPackageName(HostArchiver archiver) {
  switch (archiver) {
    case HostArchiver::Zip: return "zip";
    case HostArchiver::Lha: return "jlha-utils";
    case HostArchiver::Arc: return "arc";
  }
  return "";
}

bool ParseInterpreterWords(const std::vector<std::string>& words, ArchiveRequest* request,
                           std::string* message) {
  if (words.empty() || UpperText(words[0]) != "/C") {
    *message = "expected \"/c COMMAND\", got \"" + JoinedWords(words) + "\"";
    return false;
  }
  std::vector<std::string> command(words.begin() + 1, words.end());
  bool discard = false;
  // Only a last word that is exactly ">Nul" counts; "> Nul" in two words stays in the command and
  // upsets the word count.
  if (!command.empty() && UpperText(command.back()) == ">NUL") {
    discard = true;
    command.pop_back();
  }
  if (command.empty()) {
    *message = "no command given after /c";
    return false;
  }
  // The name is compared whole, so "PKZIP.EXE" or a name with a path matches no shape.
  const std::string program = UpperText(command[0]);
  if (program == "DWC" || program == "ZOO") {
    *message = program + " archives cannot be written on this host: there is no " + program +
               " archiver for it; choose ARCHIVE ZIP, LHARC or ARC";
    return false;
  }
  for (const Shape& shape : Shapes()) {
    if (program != shape.Program) continue;
    // Program, verbs, archive and file: PKZIP needs 1 + 2 + 2 = 5 words, ARCA 1 + 0 + 2 = 3.
    const std::size_t expected = 1 + shape.Verb.size() + 2;
    bool fits = command.size() == expected;
    // Runs only when the count fits, which keeps command[1 + i] and the two path positions below
    // within the vector.
    for (std::size_t i = 0; fits && i < shape.Verb.size(); ++i) {
      fits = UpperText(command[1 + i]) == shape.Verb[i];
    }
    // Leaves the loop for the general message below, as a wildcard does.
    if (!fits) break;
    const std::string& archive = command[expected - 2];
    const std::string& list = command[expected - 1];
    if (HasWildcard(archive) || HasWildcard(list)) break;
    request->Program = program;
    request->Archiver = shape.Archiver;
    request->ArchivePath = archive;
    request->ListPath = list;
    request->DiscardOutput = discard;
    return true;
  }
  *message = "cannot run \"" + JoinedWords(command) +
             "\": only the archiver commands of Vellumex (PKZIP, LHARC, ARC, ARCA, PAK, PKARC, "
             "PKPAK) with one archive and one file are understood";
  return false;
}
