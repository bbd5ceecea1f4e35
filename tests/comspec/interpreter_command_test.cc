// Reading the command lines Vellumex hands to its command interpreter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comspec/interpreter_command.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no space after it to push it, so it is added here.
  if (!word.empty()) words.push_back(word);
  return words;
}

TEST(InterpreterCommand, TheSevenShapesWithAHostArchiver) {
  struct Case {
    const char* Command;
    const char* Program;
    HostArchiver Archiver;
    bool Discard;
  };
  // ARCA is the one shape without a verb: its archive is the third word, where the others have
  // theirs after one or two verb words. Five of the programs share the Arc archiver. The last two
  // rows repeat earlier shapes in another case and still expect the program's name in capitals.
  const Case cases[] = {
      {"/c PKZIP -a -ex C:\\L\\A.Zip C:\\L\\A.Lst >Nul", "PKZIP", HostArchiver::Zip, true},
      {"/c LHARC a /m C:\\L\\A.Lzh C:\\L\\A.Lst >Nul", "LHARC", HostArchiver::Lha, true},
      {"/c ARC a C:\\L\\A.Arc C:\\L\\A.Lst >Nul", "ARC", HostArchiver::Arc, true},
      {"/c ARCA C:\\L\\A.Arc C:\\L\\A.Lst >Nul", "ARCA", HostArchiver::Arc, true},
      {"/c PAK a C:\\L\\A.Pak C:\\L\\A.Lst >Nul", "PAK", HostArchiver::Arc, true},
      {"/c PKARC a C:\\L\\A.Arc C:\\L\\A.Lst", "PKARC", HostArchiver::Arc, false},
      {"/c PKPAK a C:\\L\\A.Arc C:\\L\\A.Lst", "PKPAK", HostArchiver::Arc, false},
      // DOS reads commands, verbs and device names in any case.
      {"/C pkzip -A -EX C:\\L\\A.Zip C:\\L\\A.Lst >nul", "PKZIP", HostArchiver::Zip, true},
      {"/c Lharc A /M C:\\L\\A.Lzh C:\\L\\A.Lst >NUL", "LHARC", HostArchiver::Lha, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    ArchiveRequest request;
    std::string message;
    ASSERT_TRUE(ParseInterpreterWords(Words(c.Command), &request, &message)) << message;
    EXPECT_EQ(request.Program, c.Program);
    EXPECT_EQ(request.Archiver, c.Archiver);
    // Six characters cover C:\L\A and stop before the extension, which differs from row to row.
    EXPECT_EQ(request.ArchivePath.substr(0, 6), "C:\\L\\A");
    EXPECT_EQ(request.ListPath, "C:\\L\\A.Lst");
    EXPECT_EQ(request.DiscardOutput, c.Discard);
  }
}

TEST(InterpreterCommand, EverythingElseIsRefusedWithAMessage) {
  // Most rows differ from an accepted shape in a single point, so that each rule is tried apart
  // from the rest. The cut ">Nu" must be taken neither for a redirection to Nul nor for a second
  // file, and a repeated ">Nul" is one word too many.
  const char* commands[] = {
      "/c DWC a C:\\L\\A.Dwc C:\\L\\A.Lst >Nul",
      "/c ZOO a: C:\\L\\A.Zoo C:\\L\\A.Lst >Nul",
      "",
      "/c",
      "/c >Nul",
      "C:\\L\\A.Lst",                                         // no /c
      "/k PKZIP -a -ex C:\\L\\A.Zip C:\\L\\A.Lst",
      "/c DEL C:\\L\\A.Lst",
      "/c PKZIP -a-ex C:\\L\\A.Zip C:\\L\\A.Lst",             // the verb run together
      "/c PKZIP -d -ex C:\\L\\A.Zip C:\\L\\A.Lst",            // another verb
      "/c LHARC a C:\\L\\A.Lzh C:\\L\\A.Lst",                 // /m missing
      "/c ARC a C:\\L\\A.Arc",                                // no file
      "/c ARC a C:\\L\\A.Arc C:\\L\\A.Lst C:\\L\\B.Lst",      // two files
      "/c ARC a C:\\L\\A.Arc C:\\L\\*.Lst",                   // a wildcard
      "/c ARC a C:\\L\\A?.Arc C:\\L\\A.Lst",
      "/c ARC a C:\\L\\A.Arc C:\\L\\A.Lst >Nu",               // a cut redirection
      "/c ARC a C:\\L\\A.Arc C:\\L\\A.Lst >Nul >Nul",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    // Both are new for each command, so a message found afterwards was set by this refusal and not
    // left by the one before.
    ArchiveRequest request;
    std::string message;
    EXPECT_FALSE(ParseInterpreterWords(Words(command), &request, &message));
    EXPECT_FALSE(message.empty());
  }
}

TEST(InterpreterCommand, DwcAndZooSayThereIsNoArchiverForThem) {
  for (const char* program : {"DWC", "ZOO"}) {
    ArchiveRequest request;
    std::string message;
    // Each program gets the verb it really uses, "a:" for ZOO and "a" for DWC, so the refusal is
    // about the missing archiver and not about a malformed command.
    const std::string verb = std::string(program) == "ZOO" ? "a:" : "a";
    ASSERT_FALSE(ParseInterpreterWords({"/c", program, verb, "C:\\A.X", "C:\\A.Lst"}, &request, &message));
    EXPECT_NE(message.find(program), std::string::npos) << message;
    EXPECT_NE(message.find("no " + std::string(program) + " archiver"), std::string::npos) << message;
  }
}

}  // namespace
