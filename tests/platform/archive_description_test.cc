// The description an archive carries for itself, read from real archives
// made here with Debian's archivers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/archivers.h"
#include "support/host_test.h"

namespace {

// Ten lines of the usual 45 characters, CP437 bytes, CR LF ends: long and
// repetitive enough that every packer really packs it.
std::string DizText() {
  std::string text;
  for (int i = 0; i < 10; ++i)
    text += "\xC9\xCD\xCD Line " + std::to_string(i) + " of the upload's own description \xCD\xCD\xBB\r\n";
  return text;
}

class ArchiveDescriptionTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    tree.MakeDir("out");
  }

  // A folder of members to pack: name and bytes.
  void Members(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& members) {
    std::filesystem::remove_all(tree.Path(dir));
    tree.MakeDir(dir);
    for (const auto& [name, bytes] : members) tree.Write(dir + "/" + name, bytes);
  }

  void Pack(const std::string& dir, const std::string& tool, const std::vector<std::string>& args) {
    ASSERT_TRUE(RunArchiver(tree, dir, tool, args)) << tool;
  }

  // The description read from C:\OUT\name: the bytes, or "(none)".
  std::string Read(const std::string& name) {
    std::string bytes;
    const bool found = host::ReadArchiveDescription("C:\\OUT\\" + name, &bytes);
    if (!found) return bytes.empty() ? "(none)" : "(none, but bytes left)";
    return bytes;
  }

  // The compression method of a ZIP's first member (its local header).
  int FirstZipMethod(const std::string& name) {
    const std::string bytes = tree.Read("out/" + name);
    return bytes.size() < 10 ? -1 : static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
  }

  const std::string out = tree.Path("out") + "/";
};

TEST_F(ArchiveDescriptionTest, EveryFormatGivesTheDizBytes) {
  Members("m", {{"READ.ME", std::string(3000, 'r')}, {"FILE_ID.DIZ", DizText()}});
  Pack("m", "zip", {"-q", "-9", out + "DEFL.ZIP", "READ.ME", "FILE_ID.DIZ"});
  Pack("m", "zip", {"-q", "-0", out + "STORED.ZIP", "FILE_ID.DIZ", "READ.ME"});
  Pack("m", "7z", {"a", "-bd", "-t7z", out + "SOLID.7Z", "READ.ME", "FILE_ID.DIZ"});
  Pack("m", "lha", {"a", out + "LHA.LZH", "READ.ME", "FILE_ID.DIZ"});
  Pack("m", "arc", {"a", out + "ARC.ARC", "READ.ME", "FILE_ID.DIZ"});
  Pack("m", "arj", {"a", out + "ARJ.ARJ", "READ.ME", "FILE_ID.DIZ"});
  Pack("m", "gcab", {"-c", "-z", out + "CAB.CAB", "READ.ME", "FILE_ID.DIZ"});
  EXPECT_EQ(FirstZipMethod("DEFL.ZIP"), 8);
  EXPECT_EQ(FirstZipMethod("STORED.ZIP"), 0);
  for (const char* name : {"DEFL.ZIP", "STORED.ZIP", "SOLID.7Z", "LHA.LZH", "ARC.ARC", "ARJ.ARJ", "CAB.CAB"})
    EXPECT_EQ(Read(name), DizText()) << name;
}

// libarchive has no Deflate64: unzip reads the member.
TEST_F(ArchiveDescriptionTest, Deflate64IsReadByUnzip) {
  Members("m", {{"FILE_ID.DIZ", DizText()}});
  Pack("m", "7z", {"a", "-bd", "-tzip", "-mm=Deflate64", out + "D64.ZIP", "FILE_ID.DIZ"});
  ASSERT_EQ(FirstZipMethod("D64.ZIP"), 9);
  EXPECT_EQ(Read("D64.ZIP"), DizText());
}

// The methods of PKZIP 1.x: no Debian tool reads reduce (2 to 5), so a
// member that says it is reduced is not handed to unzip and gives none; a
// member that says shrink (1) goes to unzip, which finds no shrunk data in
// it and gives none either.
TEST_F(ArchiveDescriptionTest, ReducedAndBrokenShrunkMembersGiveNone) {
  Members("m", {{"FILE_ID.DIZ", DizText()}});
  Pack("m", "zip", {"-q", "-0", out + "STORED.ZIP", "FILE_ID.DIZ"});
  const std::string stored = tree.Read("out/STORED.ZIP");
  for (const int method : {1, 2, 5}) {
    // The method in the local header (offset 8) and in the central one
    // (offset 10 past its mark).
    std::string patched = stored;
    patched[8] = static_cast<char>(method);
    const std::size_t central = patched.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    patched[central + 10] = static_cast<char>(method);
    tree.Write("out/M" + std::to_string(method) + ".ZIP", patched);
    EXPECT_EQ(Read("M" + std::to_string(method) + ".ZIP"), "(none)") << method;
  }
}

// The format is told by the content: the extension says nothing.
TEST_F(ArchiveDescriptionTest, TheContentTellsTheFormat) {
  Members("m", {{"FILE_ID.DIZ", DizText()}});
  Pack("m", "zip", {"-q", out + "ZIPPED.ARJ", "FILE_ID.DIZ"});
  Pack("m", "arc", {"a", out + "ARCED.ARC", "FILE_ID.DIZ"});
  std::filesystem::rename(tree.Path("out/ARCED.ARC"), tree.Path("out/ARCED"));
  Pack("m", "arj", {"a", out + "ARJED.ARJ", "FILE_ID.DIZ"});
  std::filesystem::rename(tree.Path("out/ARJED.ARJ"), tree.Path("out/ARJED.ZIP"));
  tree.Write("out/TEXT.ZIP", "PK is how this text begins, but it is no archive\r\n");
  tree.Write("out/EMPTY.ZIP", "");
  tree.Write("out/NOARC.ARC", std::string("\x1A\x08") + "FILE_ID.DIZ" + std::string(40, '\0'));
  tree.Write("out/NOARJ.ARJ", std::string("\x60\xEA") + std::string(100, 'x'));
  EXPECT_EQ(Read("ZIPPED.ARJ"), DizText());
  EXPECT_EQ(Read("ARCED"), DizText());
  EXPECT_EQ(Read("ARJED.ZIP"), DizText());
  EXPECT_EQ(Read("TEXT.ZIP"), "(none)");
  EXPECT_EQ(Read("EMPTY.ZIP"), "(none)");
  EXPECT_EQ(Read("NOARC.ARC"), "(none)");
  EXPECT_EQ(Read("NOARJ.ARJ"), "(none)");
  EXPECT_EQ(Read("MISSING.ZIP"), "(none)");
}

// FILE_ID.DIZ wins over DESC.SDI wherever it stands; DESC.SDI alone is
// taken; the names are compared without case.
TEST_F(ArchiveDescriptionTest, FileIdDizBeforeDescSdi) {
  Members("m", {{"DESC.SDI", "The SDI text\r\n"}, {"FILE_ID.DIZ", "The DIZ text\r\n"}});
  Pack("m", "zip", {"-q", out + "BOTH.ZIP", "DESC.SDI", "FILE_ID.DIZ"});
  Pack("m", "7z", {"a", "-bd", out + "BOTH.7Z", "DESC.SDI", "FILE_ID.DIZ"});
  Pack("m", "arc", {"a", out + "BOTH.ARC", "DESC.SDI", "FILE_ID.DIZ"});
  Pack("m", "arj", {"a", out + "BOTH.ARJ", "DESC.SDI", "FILE_ID.DIZ"});
  Pack("m", "zip", {"-q", out + "SDI.ZIP", "DESC.SDI"});
  Pack("m", "arc", {"a", out + "SDI.ARC", "DESC.SDI"});
  Pack("m", "arj", {"a", out + "SDI.ARJ", "DESC.SDI"});
  for (const char* name : {"BOTH.ZIP", "BOTH.7Z", "BOTH.ARC", "BOTH.ARJ"}) EXPECT_EQ(Read(name), "The DIZ text\r\n") << name;
  for (const char* name : {"SDI.ZIP", "SDI.ARC", "SDI.ARJ"}) EXPECT_EQ(Read(name), "The SDI text\r\n") << name;

  Members("m", {{"file_id.diz", "lower case\n"}});
  Pack("m", "zip", {"-q", out + "LOWER.ZIP", "file_id.diz"});
  Pack("m", "arj", {"a", out + "LOWER.ARJ", "file_id.diz"});
  EXPECT_EQ(Read("LOWER.ZIP"), "lower case\n");
  EXPECT_EQ(Read("LOWER.ARJ"), "lower case\n");
}

// Only a regular member at the top level counts: not one in a folder, not
// a link, not a folder of that name, not one inside an inner archive.
TEST_F(ArchiveDescriptionTest, OnlyARegularTopLevelMember) {
  Members("m", {{"SUB/FILE_ID.DIZ", "In a folder\r\n"}, {"README", "x\r\n"}});
  Pack("m", "zip", {"-q", "-r", out + "SUB.ZIP", "SUB", "README"});
  Pack("m", "7z", {"a", "-bd", out + "SUB.7Z", "SUB", "README"});
  Pack("m", "arj", {"a", "-r", out + "SUB.ARJ", "SUB/FILE_ID.DIZ", "README"});
  Pack("m", "lha", {"a", out + "SUB.LZH", "SUB/FILE_ID.DIZ", "README"});
  for (const char* name : {"SUB.ZIP", "SUB.7Z", "SUB.ARJ", "SUB.LZH"}) EXPECT_EQ(Read(name), "(none)") << name;

  Members("m", {{"TARGET.TXT", "The link's target\r\n"}});
  ASSERT_EQ(symlink("TARGET.TXT", tree.Path("m/FILE_ID.DIZ").c_str()), 0);
  Pack("m", "zip", {"-q", "-y", out + "LINK.ZIP", "FILE_ID.DIZ", "TARGET.TXT"});
  Pack("m", "7z", {"a", "-bd", "-snl", out + "LINK.7Z", "FILE_ID.DIZ", "TARGET.TXT"});
  EXPECT_EQ(Read("LINK.ZIP"), "(none)");
  EXPECT_EQ(Read("LINK.7Z"), "(none)");

  Members("m", {{"FILE_ID.DIZ/INSIDE.TXT", "x\r\n"}});
  Pack("m", "zip", {"-q", "-r", out + "FOLDER.ZIP", "FILE_ID.DIZ"});
  EXPECT_EQ(Read("FOLDER.ZIP"), "(none)");

  Members("m", {{"FILE_ID.DIZ", DizText()}});
  Pack("m", "zip", {"-q", tree.Path("m/INNER.ZIP"), "FILE_ID.DIZ"});
  std::filesystem::remove(tree.Path("m/FILE_ID.DIZ"));
  Pack("m", "zip", {"-q", out + "OUTER.ZIP", "INNER.ZIP"});
  EXPECT_EQ(Read("OUTER.ZIP"), "(none)");
}

// Damaged, truncated, encrypted: no description, and nothing waits for a
// password.
TEST_F(ArchiveDescriptionTest, DamagedTruncatedAndEncryptedGiveNone) {
  Members("m", {{"FILE_ID.DIZ", DizText()}});
  Pack("m", "zip", {"-q", "-9", out + "GOOD.ZIP", "FILE_ID.DIZ"});
  Pack("m", "7z", {"a", "-bd", "-tzip", "-mm=Deflate64", out + "GOOD64.ZIP", "FILE_ID.DIZ"});
  Pack("m", "7z", {"a", "-bd", out + "GOOD.7Z", "FILE_ID.DIZ"});
  Pack("m", "arj", {"a", "-m1", out + "GOOD.ARJ", "FILE_ID.DIZ"});
  Pack("m", "zip", {"-q", "-P", "secret", out + "CRYPT.ZIP", "FILE_ID.DIZ"});
  Pack("m", "7z", {"a", "-bd", "-psecret", out + "CRYPT.7Z", "FILE_ID.DIZ"});
  Pack("m", "7z", {"a", "-bd", "-tzip", "-psecret", "-mm=Deflate64", out + "CRYPT64.ZIP", "FILE_ID.DIZ"});
  Pack("m", "arj", {"a", "-gsecret", out + "CRYPT.ARJ", "FILE_ID.DIZ"});
  int number = 0;
  for (const char* name : {"GOOD.ZIP", "GOOD64.ZIP", "GOOD.7Z", "GOOD.ARJ"}) {
    const std::string good = tree.Read(std::string("out/") + name);
    // Packed bytes flipped in the middle of the member's data.
    std::string damaged = good;
    for (std::size_t i = 60; i < 90 && i < damaged.size(); ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    const std::string bad = "BAD" + std::to_string(++number) + ".X";
    const std::string cut = "CUT" + std::to_string(number) + ".X";
    tree.Write("out/" + bad, damaged);
    tree.Write("out/" + cut, good.substr(0, good.size() / 2));
    EXPECT_EQ(Read(bad), "(none)") << name;
    EXPECT_EQ(Read(cut), "(none)") << name;
  }
  for (const char* name : {"CRYPT.ZIP", "CRYPT.7Z", "CRYPT64.ZIP", "CRYPT.ARJ"}) EXPECT_EQ(Read(name), "(none)") << name;
}

// A member of 64 KiB is a description; one byte more (a bomb that
// unpacks to far more among them) gives none, whoever reads it. A solid
// archive whose DIZ lies behind more than the unpacking cap gives none.
TEST_F(ArchiveDescriptionTest, SizeCaps) {
  std::string big;
  while (big.size() < 200000) big += "A description line that goes on and on " + std::to_string(big.size()) + "\r\n";
  const std::string whole = big.substr(0, host::kDescriptionMemberLimit);
  const std::string over = big.substr(0, host::kDescriptionMemberLimit + 1);
  struct Case {
    const char* Name;
    const char* Tool;
    std::vector<std::string> Args;  // the archive's name follows the first of them
  };
  const Case cases[] = {
      {"ZIP", "zip", {"-q"}},
      {"D64.ZIP", "7z", {"a", "-bd", "-tzip", "-mm=Deflate64"}},  // read by unzip
      {"ARC", "arc", {"a"}},
      {"ARJ", "arj", {"a"}},
      {"7Z", "7z", {"a", "-bd"}},
  };
  for (const Case& c : cases) {
    for (const std::string* diz : {&whole, &over}) {
      SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(diz->size()));
      Members("m", {{"FILE_ID.DIZ", *diz}});
      const std::string name = "S" + std::to_string(diz->size()) + "." + c.Name;
      std::vector<std::string> args = c.Args;
      args.insert(args.begin() + 1, out + name);
      args.push_back("FILE_ID.DIZ");
      Pack("m", c.Tool, args);
      EXPECT_EQ(Read(name), diz == &whole ? whole : "(none)");
    }
  }
  Members("m", {{"FILE_ID.DIZ", std::string(20 << 20, 'A')}});
  Pack("m", "zip", {"-q", out + "BOMB.ZIP", "FILE_ID.DIZ"});
  EXPECT_EQ(Read("BOMB.ZIP"), "(none)");

  Members("m", {{"FILE_ID.DIZ", big}, {"AAAAAAAA.BIN", std::string(40 << 20, '\0')}});
  Pack("m", "7z", {"a", "-bd", "-ms=on", out + "BOMB.7Z", "AAAAAAAA.BIN", "FILE_ID.DIZ"});
  EXPECT_EQ(Read("BOMB.7Z"), "(none)");
  Members("m", {{"FILE_ID.DIZ", DizText()}, {"AAAAAAAA.BIN", std::string(2 << 20, '\0')}});
  Pack("m", "7z", {"a", "-bd", "-ms=on", out + "UNDER.7Z", "AAAAAAAA.BIN", "FILE_ID.DIZ"});
  EXPECT_EQ(Read("UNDER.7Z"), DizText());
  // A ZIP passes over a member without unpacking it.
  Members("m", {{"FILE_ID.DIZ", DizText()}, {"AAAAAAAA.BIN", std::string(40 << 20, '\0')}});
  Pack("m", "zip", {"-q", out + "BIGFIRST.ZIP", "AAAAAAAA.BIN", "FILE_ID.DIZ"});
  EXPECT_EQ(Read("BIGFIRST.ZIP"), DizText());
}

// A ZIP is read by its central directory: cut short, it gives nothing,
// even when its first member, the description, is whole.
TEST_F(ArchiveDescriptionTest, ATruncatedZipWhoseFirstMemberIsWholeGivesNone) {
  std::string rest;
  while (rest.size() < 100000) rest += std::to_string(rest.size() * 7919 % 100003) + " ";
  Members("m", {{"FILE_ID.DIZ", DizText()}, {"REST.TXT", rest}});
  Pack("m", "zip", {"-q", out + "WHOLE.ZIP", "FILE_ID.DIZ", "REST.TXT"});
  const std::string whole = tree.Read("out/WHOLE.ZIP");
  tree.Write("out/CUT.ZIP", whole.substr(0, whole.size() - 200));
  EXPECT_EQ(Read("WHOLE.ZIP"), DizText());
  EXPECT_EQ(Read("CUT.ZIP"), "(none)");
}

}  // namespace
